/*
 * Turns the process's arguments into a CommandLine: text to print (help, version), a usage error,
 * a request for the running copy (arm, cancel, status), or a tray start. parseCommandLine
 * registers the options, rejects control characters, repeated options and stray arguments, then
 * allows at most one of --action, --cancel and --status. armRequest checks the action name,
 * requires exactly one trigger, allows --for only with a threshold trigger, and tries the value
 * with planFromRequest. A value the running copy could not read is refused here, with its expected
 * form. Trigger options are named and described from the trigger table, so each mode in
 * kAllTriggerModes gets its option.
 */
#include "app/process/command_line.h"

#include "build_config.h"
#include "schedule/plan.h"

#include <QCommandLineParser>

namespace qz {

namespace {

QString triggerOption(TriggerMode mode) {
    // The option's name is the trigger's own word, so the same text names the option, finds its
    // value and appears in messages.
    return QLatin1String(triggerWord(mode));
}

// How long a quiet trigger's condition must hold when --for is not given.
constexpr auto kDefaultQuietFor = "00:05";

QString forOption() {
    return QStringLiteral("for");
}

// The form of the trigger's value, in the help and in a mistake.
QString valueForm(TriggerMode mode) {
    // The form follows the kind of value the trigger takes; a threshold's unit then depends on
    // what it watches.
    switch (triggerOf(mode).value) {
    case TriggerValue::Moment:
        return QStringLiteral("YYYY-MM-DD HH:MM");
    case TriggerValue::Program:
        return QStringLiteral("NAME|PID");
    case TriggerValue::Threshold:
        switch (triggerOf(mode).watch) {
        case TriggerWatch::Processor:
            return QStringLiteral("PERCENT");
        case TriggerWatch::Network:
            return QStringLiteral("KBPS");
        // Any other watched quantity is measured in megabits per second.
        default:
            return QStringLiteral("MBPS");
        }
    // Every other trigger takes a span or time of day written as hours and minutes.
    default:
        return QStringLiteral("HH:MM");
    }
}

// The request's value: --at's date and time joined by a T (as the running copy reads a
// moment), a quiet trigger's threshold followed by its duration, anything else as given.
QString requestValue(const QCommandLineParser& parser, TriggerMode mode) {
    const QString value = parser.value(triggerOption(mode));
    switch (triggerOf(mode).value) {
    case TriggerValue::Moment:
        // A date and time "YYYY-MM-DD HH:MM" becomes "YYYY-MM-DDTHH:MM".
        return QString(value).replace(QLatin1Char(' '), QLatin1Char('T'));
    case TriggerValue::Threshold: {
        // Example: --cpu-below 20 without --for gives the value "20 00:05".
        const QString quietFor = parser.isSet(forOption()) ? parser.value(forOption())
                                                           : QString::fromLatin1(kDefaultQuietFor);
        return value + QLatin1Char(' ') + quietFor;
    }
    default:
        return value;
    }
}

// "--in, --at, --idle, --everyday"
QString triggerOptionList() {
    QStringList options;
    for (TriggerMode mode : kAllTriggerModes)
        options << QStringLiteral("--") + triggerOption(mode);
    return options.join(QStringLiteral(", "));
}

// "shutdown, restart, ... sleep (hibernate) or signout"
QString actionOptionList() {
    QStringList words;
    for (PowerAction action : kAllPowerActions) {
        const std::string_view gloss = namesOf(action).gloss;
        // An action with a gloss is listed as "name (gloss)", the others by name alone.
        words << (gloss.empty() ? actionOptionName(action)
                                : QStringLiteral("%1 (%2)").arg(
                                      actionOptionName(action),
                                      QLatin1String(gloss.data(), qsizetype(gloss.size()))));
    }
    // The last word is joined with " or ", the rest with commas, as in "a, b or c".
    const QString last = words.takeLast();
    return words.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString noKeepAwakeOption() {
    return QStringLiteral("no-keep-awake");
}

CommandLine invalid(const QString& reason) {
    // main prints this text to standard error and exits with kUsageError.
    return {CommandLine::Kind::Invalid,
            QStringLiteral("qzscheduler: %1\nTry 'qzscheduler --help'.\n").arg(reason),
            {}};
}

CommandLine armRequest(const QCommandLineParser& parser) {
    const QString action = parser.value(QStringLiteral("action"));
    const std::optional<PowerAction> chosenAction = actionFromOptionName(action);
    if (!chosenAction)
        return invalid(QStringLiteral("unknown action '%1'").arg(action));

    // Walks every trigger option: a second one set returns an error at once, so at most one mode
    // is kept.
    std::optional<TriggerMode> chosen;
    for (TriggerMode mode : kAllTriggerModes) {
        if (!parser.isSet(triggerOption(mode)))
            continue;
        if (chosen)
            return invalid(QStringLiteral("give exactly one of ") + triggerOptionList());
        chosen = mode;
    }
    if (!chosen)
        return invalid(QStringLiteral("--action needs one of ") + triggerOptionList());
    // Only threshold triggers take a duration, so only they accept --for.
    const bool quiet = triggerOf(*chosen).value == TriggerValue::Threshold;
    if (parser.isSet(forOption()) && !quiet)
        return invalid(QStringLiteral("--for goes with --cpu-below, --net-below or --disk-below"));
    const QString value = parser.value(triggerOption(*chosen));
    // keepAwake stays true unless --no-keep-awake was given.
    const Request request{Request::Kind::Arm, *chosenAction, *chosen, requestValue(parser, *chosen),
                          !parser.isSet(noKeepAwakeOption())};
    // Read by the running copy's own rule; whether that value can be armed is its answer.
    if (planFromRequest({}, request.action, request.trigger, request.value).result ==
        PlanRequestResult::Unreadable) {
        // When the value cannot be read, it is tried again with the default duration in place of
        // --for. If that reads, the fault lies in --for: with --cpu-below 20 --for 5min, if "20
        // 00:05" reads, the message is "--for takes HH:MM, not '5min'".
        if (quiet && parser.isSet(forOption()) &&
            planFromRequest({}, request.action, request.trigger,
                            value + QLatin1Char(' ') + QString::fromLatin1(kDefaultQuietFor))
                    .result != PlanRequestResult::Unreadable)
            return invalid(
                QStringLiteral("--for takes HH:MM, not '%1'").arg(parser.value(forOption())));
        // Otherwise the trigger's own value is blamed, together with the form it takes.
        return invalid(QStringLiteral("--%1 takes %2, not '%3'")
                           .arg(triggerOption(*chosen), valueForm(*chosen), value));
    }
    // The output is left empty: a request prints nothing here; main hands it to the running copy.
    return {CommandLine::Kind::Request, {}, request};
}

// Options are given once: a second --action or --in is a mistake to point out, not a
// value that silently wins.
std::optional<QString> repeatedOption(const QCommandLineParser& parser) {
    // optionNames lists an option each time it appears, so a later copy of the same name marks a
    // repeat. The search starts at i + 1, so any match is above 0.
    const QStringList names = parser.optionNames();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.indexOf(names[i], i + 1) > 0)
            return names[i];
    return std::nullopt;
}

bool hasControlCharacter(const QStringList& arguments) {
    // Any character in the Unicode control category rejects the whole command line.
    for (const QString& argument : arguments)
        for (const QChar c : argument)
            if (c.category() == QChar::Other_Control)
                return true;
    return false;
}

QString helpText(QCommandLineParser& parser) {
    // The parser's placeholder for the program's name is replaced by "qzscheduler".
    return parser.helpText().replace(QStringLiteral("<executable_name>"),
                                     QStringLiteral("qzscheduler")) +
           QStringLiteral("\nA request waits up to %1 seconds for the running copy to take it; "
                          "once taken,\nit waits for the answer as long as the copy runs "
                          "(a message box it opened\nmay hold it).\n\n"
                          "Exit status:\n"
                          "  0   done (--cancel with no task armed prints \"idle\")\n"
                          "  2   the running copy refused the task; the reason is printed\n"
                          "  3   --status: no task is armed\n"
                          "  4   --cancel: too late, the action was already asked of the system\n"
                          "  64  wrong arguments\n"
                          "  69  no running copy took the request in time, or it was too busy "
                          "to (too many\n      requests waiting): the request is not carried "
                          "out; or the copy ended\n      before it answered\n")
               .arg(kTakeMSecs / 1000);
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shuts down, restarts, locks, suspends, hibernates or signs out this computer at a "
        "time you set.\nWithout options the window opens; with an option the request goes to "
        "the running copy (one is started when needed)."));
    // Single-dash words are read as long options, so "-help" works like "--help".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and end."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the version and end."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption({QStringLiteral("action"),
                      QStringLiteral("What to do: %1. Needs one trigger.").arg(actionOptionList()),
                      QStringLiteral("action")});
    // Each trigger mode adds one option, named by its word and described by its table's help text,
    // with its value form.
    for (TriggerMode mode : kAllTriggerModes) {
        const std::string_view help = triggerOf(mode).help;
        parser.addOption({triggerOption(mode),
                          QString::fromLatin1(help.data(), qsizetype(help.size())),
                          valueForm(mode)});
    }
    parser.addOption({forOption(),
                      QStringLiteral("How long --cpu-below, --net-below or --disk-below must "
                                     "hold (default %1).")
                          .arg(QLatin1String(kDefaultQuietFor)),
                      QStringLiteral("HH:MM")});
    parser.addOption({noKeepAwakeOption(),
                      QStringLiteral("With --action: let the computer sleep on its own before "
                                     "the task, whatever the \"Keep the computer awake\" "
                                     "switch says.")});
    parser.addOption({QStringLiteral("cancel"), QStringLiteral("Stop the armed task.")});
    parser.addOption({QStringLiteral("status"),
                      QStringLiteral("Print the armed task and its due time, or \"idle\" "
                                     "(exit status 3).")});
    parser.addOption({QStringLiteral("tray"), QStringLiteral("Start, or keep running, in the "
                                                             "notification area.")});

    // Checked before parsing, on every argument but the program's path.
    if (hasControlCharacter(arguments.mid(1)))
        return invalid(QStringLiteral("arguments must not contain control characters"));
    if (!parser.parse(arguments))
        return invalid(parser.errorText());
    if (const std::optional<QString> repeated = repeatedOption(parser))
        return invalid(QStringLiteral("--%1 is given more than once").arg(*repeated));
    if (!parser.positionalArguments().isEmpty())
        return invalid(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()));
    // Help and version are answered once the arguments parse, whatever other options come with
    // them.
    if (parser.isSet(help))
        return {CommandLine::Kind::Print, helpText(parser), {}};
    if (parser.isSet(version))
        return {
            CommandLine::Kind::Print, QString::fromLatin1(build::kVersion) + QLatin1Char('\n'), {}};

    const bool arm = parser.isSet(QStringLiteral("action"));
    // Counts the request options; the bools become 0 or 1.
    const int requests = int(arm) + int(parser.isSet(QStringLiteral("cancel"))) +
                         int(parser.isSet(QStringLiteral("status")));
    if (requests > 1)
        return invalid(QStringLiteral("give one of --action, --cancel, --status"));
    if (arm)
        return armRequest(parser);
    // A trigger, --for or --no-keep-awake without --action is an error rather than being dropped
    // silently.
    for (TriggerMode mode : kAllTriggerModes)
        if (parser.isSet(triggerOption(mode)))
            return invalid(QStringLiteral("--%1 needs --action").arg(triggerOption(mode)));
    if (parser.isSet(forOption()))
        return invalid(QStringLiteral("--for needs --action"));
    if (parser.isSet(noKeepAwakeOption()))
        return invalid(QStringLiteral("--no-keep-awake needs --action"));
    if (parser.isSet(QStringLiteral("cancel")))
        return {CommandLine::Kind::Request, {}, {Request::Kind::Cancel, {}, {}, {}}};
    if (parser.isSet(QStringLiteral("status")))
        return {CommandLine::Kind::Request, {}, {Request::Kind::Status, {}, {}, {}}};
    // main starts in the notification area for this kind, or hands a Tray request to a copy
    // already running.
    if (parser.isSet(QStringLiteral("tray")))
        return {CommandLine::Kind::Tray, {}, {Request::Kind::Tray, {}, {}, {}}};
    return {};
}

} // namespace qz
