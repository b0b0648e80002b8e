// How the work-done triggers are said: the sentence under the controls, the ring's second line
// and the status, in both languages.
#include "i18n/language_index.h"
#include "schedule/description.h"
#include "schedule/work_texts.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

// Joins the three parts in each language's order, with the time before the verb in Turkish and
// after it in English, so one string per language can hold the whole sentence.
QString sentence(const ScheduleDescription& d, int language) {
    return language == kTurkish ? d.subject + d.time + d.verb : d.subject + d.verb + d.time;
}

// Every case composes its description in both languages from the same fields: a program name and a
// quiet time of 1 h 30 min. The thresholds are left unset, so the 10 %, 50 KB/s and 1 MB/s in the
// texts are what the fields hold by default.
TEST(WorkTexts, TheSentenceSaysWhatHappensAndOnWhat) {
    const struct {
        TriggerMode mode;
        PowerAction action;
        const char* turkish;
        const char* english;
    } cases[] = {
        {TriggerMode::ProgramEnds, PowerAction::Shutdown,
         "Bilgisayarınız my render job kapandıktan bir dakika sonra kapatılacaktır.",
         "Your computer will shutdown a minute after my render job ends"},
        {TriggerMode::ProcessorQuiet, PowerAction::Hibernate,
         "Bilgisayarınız işlemci kullanımı 1 Saat 30 Dakika boyunca %10 altında kaldığında uyku "
         "moduna geçecektir.",
         "Your computer will sleep once the processor stays below 10 % for 1 Hours 30 Minutes"},
        {TriggerMode::NetworkQuiet, PowerAction::Restart,
         "Bilgisayarınız ağ trafiği 1 Saat 30 Dakika boyunca 50 KB/sn altında kaldığında yeniden "
         "başlatılacaktır.",
         "Your computer will restart once the network stays below 50 KB/s for 1 Hours 30 Minutes"},
        {TriggerMode::DisksQuiet, PowerAction::Lock,
         "Bilgisayarınız disk etkinliği 1 Saat 30 Dakika boyunca 1 MB/sn altında kaldığında "
         "kilitlenecektir",
         "Your computer will lock once the disks stay below 1 MB/s for 1 Hours 30 Minutes"},
    };
    for (const auto& c : cases) {
        for (int language : {kTurkish, kEnglish}) {
            SCOPED_TRACE(std::string(c.english));
            DescriptionInput in;
            in.action = c.action;
            in.mode = c.mode;
            in.language = language;
            // The name carries a blank at each end, while the expected sentences set "my render
            // job" off with single blanks.
            in.fields.program = QStringLiteral(" my render job ");
            in.fields.quietFor = QTime(1, 30);
            const auto d = composeDescription(in);
            // The ASSERT ends the whole test when no description comes back, before the optional
            // is dereferenced.
            ASSERT_TRUE(d.has_value());
            EXPECT_EQ(sentence(*d, language),
                      QString::fromUtf8(language == kTurkish ? c.turkish : c.english));
        }
    }
}

// Each helper is called while the table is built, so a row pairs what it returned with the text
// expected. The rows fix the rounding (processor 4.4 to "4 %" and 4.6 to "%5", network 0.25 to
// "0,3"), each language's separators (1234.5 MB/s as "1,235" in English), the singular for one
// process, and clock times for quiet progress (130 of 300 seconds as 00:02:10 of 00:05:00).
TEST(WorkTexts, ReadingsAndProgress) {
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {readingText(TriggerWatch::Processor, 4.4, kEnglish), "4 %"},
        {readingText(TriggerWatch::Processor, 4.6, kTurkish), "%5"},
        {readingText(TriggerWatch::Network, 12.0, kEnglish), "12 KB/s"},
        {readingText(TriggerWatch::Network, 0.25, kTurkish), "0,3 KB/sn"},
        {readingText(TriggerWatch::Disks, 0.3, kEnglish), "0.3 MB/s"},
        {readingText(TriggerWatch::Disks, 1234.5, kEnglish), "1,235 MB/s"},
        // No reading yet, or nothing to read.
        {readingText(TriggerWatch::Disks, std::nullopt, kEnglish), ""},
        {readingText(TriggerWatch::Input, 3.0, kEnglish), ""},
        {processesText(QStringLiteral("firefox"), 3, kEnglish), "firefox, 3 processes"},
        {processesText(QStringLiteral("firefox"), 1, kEnglish), "firefox, 1 process"},
        {processesText(QStringLiteral("firefox"), 3, kTurkish), "firefox, 3 işlem"},
        {waitingForText(QStringLiteral("my job"), 2, kEnglish), "waiting for my job, 2 processes"},
        {waitingForText(QStringLiteral("my job"), 1, kTurkish), "my job, 1 işlem bekleniyor"},
        {quietProgressText(130, 300, kEnglish), "quiet for 00:02:10 of 00:05:00"},
        {quietProgressText(0, 36000, kTurkish), "sakin süre 00:00:00 / 10:00:00"},
    };
    // fromUtf8 is needed because the Turkish texts hold letters outside ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(c.text, QString::fromUtf8(c.expected));
}

} // namespace
} // namespace qz
