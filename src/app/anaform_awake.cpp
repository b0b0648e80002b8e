// The window's part in keeping the computer awake for the armed task, and in naming the
// programs that hold its action off.
#include "app/anaform.h"

#include "app/controller/blocker_watch.h"
#include "app/controller/keep_awake_follower.h"
#include "awake/awake_text.h"
#include "i18n/program_titles.h"
#include "i18n/qz_lang.h"
#include "reminders/notifier.h"

namespace {

const char* const kSleepNotification = "QZ sleeping";

} // namespace

void TAnaform::followAwake(qz::KeepAwakeFollower& awake, qz::BlockerWatch& blockers) {
    m_blockers = &blockers;
    // Told once in the bottom bar, in the language shown then; the task stays armed.
    connect(&awake, &qz::KeepAwakeFollower::refused, this, [this](const QString& words) {
        showNotice([this, words] {
            return qz::keepAwakeRefusalText(words,
                                            [this](qz::MessageId id) { return message(id); });
        });
    });
    connect(&awake, &qz::KeepAwakeFollower::aboutToSleep, this, [this] {
        if (qz::Notifier* n = notifier())
            n->showReminder(QString::fromLatin1(kSleepNotification),
                            QString::fromUtf8(qz::kProgramTitle),
                            message(qz::MessageId::KeepAwakeSleeping));
    });
    connect(&blockers, &qz::BlockerWatch::changed, this,
            [this](const std::vector<qz::Blocker>& found, bool firstForTask) {
                // The first answer after arming is shown with the armed task's notice; later
                // ones change a notice that names them.
                if (firstForTask && !found.empty())
                    showNotice([this] { return armedNotice(); });
                else
                    refreshNotice();
                refreshTrayTip();
            });
}

QString TAnaform::blockerText(int language) const {
    if (!m_blockers || !m_controller->status().armed)
        return {};
    return qz::blockerLine(m_blockers->blockers(), [this, language](qz::MessageId id) {
        if (language == 0)
            return message(id);
        return qzLang1->getStringValue(*qzLang1->table().list(qz::TranslationTable::stStrings),
                                       qz::messageKey(id), language);
    });
}

void TAnaform::refreshBlockers() {
    if (m_blockers)
        m_blockers->refresh();
}
