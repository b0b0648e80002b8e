/*
 * Turns a work-done task's live readings into sentences in the chosen language. Each function
 * looks up that language's phrases and fills a phrase's placeholders, with numbers written in the
 * language's locale. The rate and clock helpers are shared, and waitingForText builds on
 * processesText.
 */
#include "schedule/work_texts.h"

#include "schedule/phrases.h"

#include <QLocale>
#include <QTime>

#include <cmath>

namespace qz {

namespace {

// Small rates keep a decimal, so that a trickle does not read as 0.
QString number(double value, const Phrases& phrases) {
    // A value under 10 with a fraction keeps one decimal, and anything else is whole: 0.3 stays
    // "0.3", 9.0 prints "9" and 12.7 rounds to "13".
    const int decimals = value < 10 && value != std::floor(value) ? 1 : 0;
    return QLocale(phrases.locale).toString(value, 'f', decimals);
}

QString clockText(quint32 seconds) {
    // Hours are not wrapped at 24, so 90061 seconds reads 25:01:01.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString readingText(TriggerWatch watch, std::optional<double> value, int language) {
    if (!value)
        return {};
    const Phrases& phrases = phrasesOf(language);
    switch (watch) {
    case TriggerWatch::Processor:
        // The processor share is always shown in whole percent, unlike the rates.
        return phrase(phrases.share).arg(QLocale(phrases.locale).toString(*value, 'f', 0));
    case TriggerWatch::Network:
        return phrase(phrases.kiloRate).arg(number(*value, phrases));
    case TriggerWatch::Disks:
        return phrase(phrases.megaRate).arg(number(*value, phrases));
    case TriggerWatch::Clock:
    case TriggerWatch::Input:
    case TriggerWatch::Program:
        break;
    }
    return {};
}

QString processesText(const QString& program, int processes, int language) {
    const Phrases& phrases = phrasesOf(language);
    // Exactly one process takes its own phrase, which carries no count.
    if (processes == 1)
        return phrase(phrases.oneProcess).arg(program);
    return phrase(phrases.processes).arg(program, QString::number(processes));
}

QString quietProgressText(quint32 quietSeconds, quint32 ofSeconds, int language) {
    return phrase(phrasesOf(language).quietProgress)
        .arg(clockText(quietSeconds), clockText(ofSeconds));
}

QString waitingForText(const QString& program, int processes, int language) {
    return phrase(phrasesOf(language).waitingFor).arg(processesText(program, processes, language));
}

} // namespace qz
