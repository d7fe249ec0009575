// orvel-cli section: an observing section's shared log, through
// section/SectionLog.h: observers' logs sent to it, their personal factors
// and the section's index worked out from it. Every figure is the core's.
#include "cards/DrawingRenderer.h"
#include "cli/ArgumentText.h"
#include "cli/CommandShelf.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/PasswordInput.h"
#include "cli/TextTable.h"
#include "foundation/Calendar.h"
#include "foundation/FixedText.h"
#include "foundation/PrintableText.h"
#include "records/WriteRecords.h"
#include "log/LogRecordRules.h"
#include "log/SectionRoles.h"
#include "section/SectionLog.h"
#include "section/SectionRecords.h"

namespace orvelcli {

namespace {

using orvel::DateText;

// One run's surroundings, handed to the four actions Submit, Factors, Index and Observer and to
// their helpers. The arguments and streams are held by reference, so a Context must not outlive
// the call that made it; DeclareSection builds one on the stack for each run. Usage and Failure
// return the exit status along with the message, so an action refuses with a plain return of
// either.
struct Context {
    const SectionArgs& Args;
    std::ostream& Out;
    std::ostream& Err;
    std::string Command;  // "section k"

    int Usage(const std::string& message) const { return UsageError(Err, Command.c_str(), message); }
    int Failure(const orvel::LogError& e) const { return LogFailure(Err, Command, e); }
};

// Reads the whole month through ReadMonth and keeps only the year and month of its first day. Text
// that cannot be read gives nullopt, and the caller words the refusal, as it knows the option's
// name.
std::optional<orvel::section::Month> SectionMonth(const std::string& text) {
    const std::optional<MonthDays> days = ReadMonth(text);
    if (!days) return std::nullopt;
    return orvel::section::Month{days->First.Year, days->First.Month};
}

// ReadDate fills an instant, of which only the calendar day is kept. Nullopt stands for unreadable
// text alone: a caller must test for a missing option itself.
std::optional<orvel::CalendarDate> ReadDay(const std::string& text) {
    orvel::UTInstant t;
    if (!ReadDate(text, t)) return std::nullopt;
    return t.Date();
}

// Takes the date of the month's first day and cuts it after seven characters: 2024-03-01 gives
// 2024-03.
std::string MonthText(const orvel::section::Month& m) { return DateText({m.Year, m.Month, 1}).substr(0, 7); }

// A missing --observer and an empty one are refused alike. The code is stored before it is
// checked, so the caller may use it only when the read succeeded.
OptionsRead ReadObserver(const Context& c, std::string& code) {
    if (!c.Args.Observer || c.Args.Observer->empty())
        return std::string("--observer CODE is required: the observer whose observations are sent");
    code = *c.Args.Observer;
    if (const std::string problem = orvel::ObserverCodeProblem(code); !problem.empty())
        return "bad --observer: " + problem;
    return orvel::Done{};
}

// Dereferences Args.Section without a test: the handler in DeclareSection has already refused a
// missing or empty one. The log's notices go to the error stream as warnings, which keeps them out
// of a table, CSV or JSON on the output. A failed open is returned unprinted, for the caller to
// pass to Failure.
orvel::Result<orvel::LogFile, orvel::LogError> OpenSection(const Context& c, orvel::LogAccess access) {
    orvel::LogOpenOptions options;
    options.Access = access;
    orvel::Result<orvel::LogFile, orvel::LogError> log = orvel::LogFile::Open(*c.Args.Section, options);
    if (log)
        for (const std::string& notice : log->Notices()) Say(c.Err, c.Command, "warning: " + notice);
    return log;
}

// --from and --to, both required together.
OptionsRead ReadPeriod(const Context& c, orvel::CalendarDate& first, orvel::CalendarDate& last) {
    // An absent option and an unreadable one both end as nullopt here, so the next checks look at
    // the arguments again to tell them apart.
    const std::optional<orvel::CalendarDate> from = c.Args.From ? ReadDay(*c.Args.From) : std::nullopt;
    const std::optional<orvel::CalendarDate> to = c.Args.To ? ReadDay(*c.Args.To) : std::nullopt;
    // The unreadable dates must be refused before the missing ones. With a bad --from and no --to,
    // the user is told of the bad date rather than that both options are needed.
    if (c.Args.From && !from) return "bad --from " + *c.Args.From + " (" + DateForm + ")";
    if (c.Args.To && !to) return "bad --to " + *c.Args.To + " (" + DateForm + ")";
    if (!from || !to) return std::string("--from and --to give the days of the factors");
    // Equal dates pass: --from 2024-03-05 --to 2024-03-05 is a period of one day, as both ends are
    // included.
    if (*from > *to) return "--from " + DateText(*from) + " is after --to " + DateText(*to);
    // The results are written only after every check, so a refused period leaves the caller's
    // dates as they were.
    first = *from;
    last = *to;
    return orvel::Done{};
}

// The reference and the options of the factors; SILSO's days read from --silso.
struct FactorSetup {
    // Stays at the section's own reference unless --silso was read; Silso is then filled with it.
    orvel::section::Reference Reference = orvel::section::Reference::Section;
    std::vector<orvel::section::SilsoDay> Silso;
    orvel::section::FactorOptions Options;
    // A phrase without capital or full stop, as both Factors and Index set it in the middle of a
    // heading.
    std::string Words() const {
        return Reference == orvel::section::Reference::Silso ? "against SILSO's international sunspot number"
                                                             : "against the section's own reference";
    }
};

// Changes only what an option asks for, so the defaults in FactorSetup and FactorOptions hold for
// the rest. Factors and Index both read their options here, which gives the same options the same
// factors in either.
OptionsRead ReadFactorSetup(const Context& c, FactorSetup& s) {
    if (c.Args.MinimumDays) {
        const std::optional<int> n = ReadCount(*c.Args.MinimumDays);
        // Text that is no count and a count below 2 get the same refusal: 1 is turned away, 2 is
        // the smallest taken.
        if (!n || *n < 2) return "bad --min-days " + *c.Args.MinimumDays + " (a whole number of 2 or more)";
        s.Options.MinimumDays = *n;
    }
    if (c.Args.Silso) {
        orvel::section::SilsoReading silso = orvel::section::ReadSilsoDailyFile(*c.Args.Silso);
        // Returned before the reference is switched, so a file that could not be read never leaves
        // the setup pointing to SILSO with no days behind it.
        if (!silso.Problem.empty()) return silso.Problem;
        s.Reference = orvel::section::Reference::Silso;
        s.Silso = std::move(silso.Days);
    }
    return orvel::Done{};
}

// The counts of the days, checked as the arithmetic takes them.
orvel::Result<std::vector<orvel::section::ObserverDay>, orvel::LogError> CountsOf(orvel::LogFile& log, const orvel::CalendarDate& first,
                                                                     const orvel::CalendarDate& last) {
    // Both the factors and the index get their counts through this function, so the arithmetic
    // sees only counts that CountsProblem has passed. A failed read is handed on as it is.
    auto counts = orvel::section::ReadObserverDays(log, first, last);
    if (!counts) return counts;
    // A count that fails the check is reported as a damaged log, with the log's path, so the
    // callers need only one way to handle errors.
    if (const std::string problem = orvel::section::CountsProblem(*counts); !problem.empty())
        return orvel::LogError{orvel::LogErrorKind::Damaged, log.Path() + " holds counts the section cannot take: " +
                                                                 problem};
    return counts;
}

// An absent value becomes an empty cell, not a zero, which would read as a measured figure. A
// value of 1.5 with 3 places gives 1.500.
std::string Decimals(const std::optional<double>& v, int places) {
    return v ? orvel::FixedDecimals(*v, places) : std::string();
}

// Checks the options first, then opens the observer's log and the section, and leaves choosing and
// replacing observations to SubmitToSection. Only the totals that it returns are reported here.
int Submit(const Context& c) {
    std::string observer;
    if (OptionsRead read = ReadObserver(c, observer); !read) return c.Usage(read.Error());
    // Left empty when --month is not given, which means every day, both to SubmitToSection and in
    // the message below.
    std::optional<orvel::section::Month> month;
    if (c.Args.Month) {
        month = SectionMonth(*c.Args.Month);
        if (!month) return c.Usage("bad --month " + *c.Args.Month + " (YYYY-MM)");
    }
    if (c.Args.Log.empty()) return c.Usage("the observer's log is required: section submit LOG --observer CODE");
    orvel::LogOpenOptions reading;
    // The observer's log is only a source here, so it is opened without the right to write.
    reading.Access = orvel::LogAccess::ReadOnly;
    // Opened before the section, so that a mistyped LOG ends the command before the shared log is
    // opened for writing.
    auto own = orvel::LogFile::Open(c.Args.Log, reading);
    if (!own) return c.Failure(own.Error());
    auto section = OpenSection(c, orvel::LogAccess::ReadWrite);
    if (!section) return c.Failure(section.Error());
    auto sent = orvel::section::SubmitToSection(*own, *section, observer, month);
    if (!sent) return c.Failure(sent.Error());
    const std::string days = month ? MonthText(*month) : std::string("every day");
    c.Out << "Sent " << sent->Sent << (sent->Sent == 1 ? " observation" : " observations") << " of "
          << orvel::PrintableText(observer) << " (" << days << ") to " << section->Path();
    if (sent->Replaced > 0) c.Out << ", in place of the " << sent->Replaced << " it held";
    c.Out << "\n";
    // Observations left behind are a warning and not a failure: the rest has been sent by now, and
    // the status stays ExitOk.
    if (sent->OtherCodes > 0)
        Say(c.Err, c.Command,
            "warning: " + std::to_string(sent->OtherCodes) +
                (sent->OtherCodes == 1 ? " observation" : " observations") + " of " + own->Path() +
                " under another observer's code, or none, not sent");
    return ExitOk;
}

// Settles the period and the reference before the log is opened, then reads the counts once and
// works out all factors in a single call. Whatever the format, the text is built whole and written
// at the end.
int Factors(const Context& c) {
    orvel::CalendarDate first, last;
    if (OptionsRead read = ReadPeriod(c, first, last); !read) return c.Usage(read.Error());
    FactorSetup setup;
    if (OptionsRead read = ReadFactorSetup(c, setup); !read) return c.Usage(read.Error());
    auto section = OpenSection(c, orvel::LogAccess::ReadOnly);
    if (!section) return c.Failure(section.Error());
    auto counts = CountsOf(*section, first, last);
    if (!counts) return c.Failure(counts.Error());
    // CountsOf does not treat an empty period as an error, so it is caught here; otherwise the
    // output would be a table with headings alone.
    if (counts->empty())
        return c.Usage("no observer's count from " + DateText(first) + " to " + DateText(last) + " in " +
                       section->Path());
    const orvel::section::SectionFactors factors =
        orvel::section::FactorsOf(*counts, setup.Reference, setup.Silso, setup.Options);

    std::string text;
    // When both flags are set, CSV wins, as the choice of format below tests it first. Index keeps
    // the same order.
    if (c.Args.Out.Csv || c.Args.Out.Json) {
        std::vector<orvel::FieldList> rows;
        for (const orvel::section::PersonalFactor& f : factors.Factors) {
            orvel::FieldList fields;
            orvel::section::AppendFactorFields(f, fields);
            rows.push_back(std::move(fields));
        }
        orvel::WriteRecords(c.Args.Out.Csv ? orvel::RecordFormat::Csv : orvel::RecordFormat::Json,
                            {.Rows = std::move(rows)}, text);
    } else {
        text += "Personal factors from " + DateText(first) + " to " + DateText(last) + ", " + setup.Words();
        // The passes belong to the iteration on the section's own reference, so they are left out
        // with SILSO. One pass gives "(1 pass)"; twelve without settling give "(12 passes, still
        // moving when given up)".
        if (setup.Reference == orvel::section::Reference::Section)
            text += " (" + std::to_string(factors.Passes) + (factors.Passes == 1 ? " pass" : " passes") +
                    (factors.Converged ? "" : ", still moving when given up") + ")";
        text += "\n";
        using A = TextTable::Align;
        TextTable table({{"Observer", A::Left}, {"Days", A::Right}, {"k", A::Right}, {"Spread", A::Right},
                         {"", A::Left}});
        for (const orvel::section::PersonalFactor& f : factors.Factors) {
            // An observer without a k keeps a row, with blank k cell and this note. Index relies
            // on it: its refusal sends the user to section k to see who has too few days.
            const std::string note =
                f.K ? "" : "too few common days (fewer than " + std::to_string(setup.Options.MinimumDays) + ")";
            table.Add({orvel::PrintableText(f.Observer), std::to_string(f.CommonDays), Decimals(f.K, 3),
                       Decimals(f.Spread, 3), note});
        }
        table.AppendTo(text);
    }
    // Said on the error stream for every format, since the words in the table's heading do not
    // reach a reader of the CSV or JSON. The figures are still written.
    if (!factors.Converged)
        Say(c.Err, c.Command,
            "warning: the section's factors still moved after " + std::to_string(factors.Passes) + " passes");
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

// Works with two periods: the factors come from first to last, and are then applied to the counts
// of the month itself. The monthly figure is formed from the daily ones. All options, the
// drawing's too, are checked before the log is opened.
int Index(const Context& c) {
    if (!c.Args.Month) return c.Usage("--month YYYY-MM gives the month of the index");
    const std::optional<orvel::section::Month> month = SectionMonth(*c.Args.Month);
    if (!month) return c.Usage("bad --month " + *c.Args.Month + " (YYYY-MM)");
    orvel::CalendarDate first, last;
    // Either option alone leads to ReadPeriod, which asks for both, so half a period is refused
    // and not completed from the default.
    if (c.Args.From || c.Args.To) {
        if (OptionsRead read = ReadPeriod(c, first, last); !read) return c.Usage(read.Error());
    } else {
        orvel::section::FactorPeriodFor(*month, first, last);
    }
    FactorSetup setup;
    if (OptionsRead read = ReadFactorSetup(c, setup); !read) return c.Usage(read.Error());
    std::optional<orvel::FileFormat> plot;
    double dpi = orvel::kDefaultPngDpi;
    if (c.Args.Plot) {
        // The drawing's format follows from the file's name. An unknown one is refused now, before
        // any reading or arithmetic.
        const auto format = orvel::FileFormatFromName(*c.Args.Plot);
        if (!format) return c.Usage(format.Error().Message);
        plot = *format;
        if (const auto problem = OutputTargetProblem(*c.Args.Plot)) return c.Usage(*problem);
    }
    if (c.Args.Dpi) {
        const auto n = ReadCount(*c.Args.Dpi);
        // The message, and the help of --dpi in DeclareSection, spell these limits out as numbers:
        // change them together with the constants.
        if (!n || *n < orvel::kSmallestRasterDpi || *n > orvel::kLargestRasterDpi)
            return c.Usage("bad --dpi '" + *c.Args.Dpi + "' (a whole number from 10 to 600)");
        dpi = *n;
    }

    auto section = OpenSection(c, orvel::LogAccess::ReadOnly);
    if (!section) return c.Failure(section.Error());
    auto factorCounts = CountsOf(*section, first, last);
    if (!factorCounts) return c.Failure(factorCounts.Error());
    const orvel::section::SectionFactors factors =
        orvel::section::FactorsOf(*factorCounts, setup.Reference, setup.Silso, setup.Options);
    // Observers with too few common days are in the list without a k, so the list's length would
    // overstate how many stand behind the index. This number also goes into the heading.
    int withK = 0;
    for (const orvel::section::PersonalFactor& f : factors.Factors) withK += f.K ? 1 : 0;
    // The index averages k·R, so without a single k there is nothing to average, and the command
    // stops with the number of days needed.
    if (withK == 0)
        return c.Usage("no observer has a k from " + DateText(first) + " to " + DateText(last) + " (each needs " +
                       std::to_string(setup.Options.MinimumDays) + " common days; section k lists them)");
    // The month is read separately, because --from and --to may name a factor period that does not
    // contain it.
    const orvel::CalendarDate monthFirst = orvel::section::FirstDayOf(*month), monthLast = orvel::section::LastDayOf(*month);
    auto counts = CountsOf(*section, monthFirst, monthLast);
    if (!counts) return c.Failure(counts.Error());
    const std::vector<orvel::section::DailyIndex> days = orvel::section::DailySectionIndex(*counts, factors.Factors);
    const orvel::section::MonthlyIndex monthly = orvel::section::MonthlySectionIndex(days, month->Year, month->Month);
    const std::string heading = "Section index of " + MonthText(*month) + ", from " + std::to_string(withK) +
                                (withK == 1 ? " observer's factor " : " observers' factors ") + setup.Words() +
                                " over " + DateText(first) + " to " + DateText(last);

    if (plot) {
        const orvel::Drawing drawing =
            orvel::section::SectionIndexDrawing(days, monthly, "Section index, " + MonthText(*month));
        // Only a failure to write the file gives ExitWriteFailed; every other problem with the
        // drawing counts as a refusal. Either way no figures follow.
        if (const auto written = orvel::WriteDrawing(drawing, *c.Args.Plot, *plot, dpi); !written) {
            Say(c.Err, c.Command, written.Error().Message);
            return written.Error().Problem == orvel::OutputProblem::Write ? ExitWriteFailed : ExitUsage;
        }
        // With --plot alone the drawing is the whole result. Asking for a file, CSV or JSON as
        // well brings the figures too.
        if (!c.Args.Out.File && !c.Args.Out.Csv && !c.Args.Out.Json) return ExitOk;
    }

    std::string text;
    std::vector<orvel::FieldList> rows;
    for (const orvel::section::DailyIndex& d : days) {
        orvel::FieldList fields;
        orvel::section::AppendDailyIndexFields(d, fields);
        rows.push_back(std::move(fields));
    }
    orvel::FieldList monthFields;
    orvel::section::AppendMonthlyIndexFields(monthly, monthFields);
    if (c.Args.Out.Csv) {
        CsvTable table;
        // The first day's fields stand for all daily rows. Without days there is no kind to add,
        // and -1 is never used, as the loop over the rows then does not run.
        const int daily = rows.empty() ? -1 : table.AddKind(rows.front());
        const int whole = table.AddKind(monthFields);
        // Must follow both AddKind calls, so that the one header covers the columns of the daily
        // rows and of the month's row.
        table.AppendHeader(text);
        for (const orvel::FieldList& f : rows) table.AppendRow(text, daily, f);
        table.AppendRow(text, whole, monthFields);
    } else if (c.Args.Out.Json) {
        for (const orvel::FieldList& f : rows) AppendJsonLine(text, f);
        AppendJsonLine(text, monthFields);
    } else {
        text += heading + "\n";
        using A = TextTable::Align;
        TextTable table({{"Date", A::Left},
                         {"Observers", A::Right},
                         {"Index", A::Right},
                         {"Spread", A::Right},
                         {"North", A::Right},
                         {"Spread", A::Right},
                         {"South", A::Right},
                         {"Spread", A::Right}});
        for (const orvel::section::DailyIndex& d : days)
            table.Add({DateText(d.Day), std::to_string(d.Observers), Decimals(d.Total.Mean, 1),
                       Decimals(d.Total.Spread, 1), Decimals(d.North.Mean, 1), Decimals(d.North.Spread, 1),
                       Decimals(d.South.Mean, 1), Decimals(d.South.Spread, 1)});
        // A monthly figure may be missing as a whole, for one hemisphere say. This turns it into
        // the optional number that Decimals prints as a blank.
        const auto mean = [](const std::optional<orvel::section::MeanAndSpread>& m) {
            return m ? std::optional<double>(m->Mean) : std::nullopt;
        };
        // The spread is optional in itself, so a mean can stand without one; both kinds of absence
        // end as the same blank cell.
        const auto spread = [](const std::optional<orvel::section::MeanAndSpread>& m) {
            return m ? m->Spread : std::nullopt;
        };
        // The closing row puts the number of days in the Observers column, so it reads "28 days"
        // where the rows above hold a count of observers.
        table.Add({"Month", std::to_string(monthly.Days) + (monthly.Days == 1 ? " day" : " days"),
                   Decimals(mean(monthly.Total), 1), Decimals(spread(monthly.Total), 1), Decimals(mean(monthly.North), 1),
                   Decimals(spread(monthly.North), 1), Decimals(mean(monthly.South), 1),
                   Decimals(spread(monthly.South), 1)});
        table.AppendTo(text);
    }
    return WriteOutput(std::move(text), c.Args.Out.File, c.Err, c.Command.c_str());
}

// Goes from the cheap checks to the lasting changes: the code, the kind of log, the log itself,
// the password, and last the role.
int Observer(const Context& c) {
    const std::string& code = c.Args.Code;
    if (code.empty()) return c.Usage("the observer's code is required: section observer CODE --section DB");
    if (const std::string problem = orvel::ObserverCodeProblem(code); !problem.empty())
        return c.Usage("bad observer code: " + problem);
    // Must come before the log is opened for writing below, so that a file's path is refused
    // without the file being touched.
    if (!orvel::IsServerLog(*c.Args.Section))
        return c.Usage(orvel::LogName(*c.Args.Section) +
                       " is a file: a section's observers log in as their own roles on a server (postgresql://...)");
    // The coordinator's first use makes the log, so that the observers
    // given roles find it there to send to.
    {
        // Opened only to have the log made or to learn that it cannot be. The block ends the
        // handle's life before the wait for a password.
        orvel::Result<orvel::LogFile, orvel::LogError> log = OpenSection(c, orvel::LogAccess::ReadWrite);
        if (!log) return c.Failure(log.Error());
    }
    const std::string role = orvel::RoleOfObserver(code);
    // Asked for only once the code and the log have passed, so nobody types a password for a
    // command that was bound to fail. The prompt is given the error stream, apart from the result.
    const std::optional<std::string> password = ReadPassword("Password for the new role " + role + ": ", c.Err);
    // An empty password is treated as none, so no role is made with one.
    if (!password || password->empty()) return c.Usage("no password given for the role " + role);
    auto made = orvel::MakeObserverRole(*c.Args.Section, code, *password);
    if (!made) return c.Failure(made.Error());
    // The same command serves a new role and a changed password; Made tells which of the two
    // happened.
    c.Out << (made->Made ? "Made the role " : "Set the password of the role ") << role << " for the observer "
          << code << " of " << orvel::LogName(*c.Args.Section) << "\n";
    return ExitOk;
}

// ---- On the command line ----------------------------------------------------

constexpr const char* SectionUsage = "usage: orvel-cli section submit|k|index|observer [options] --section DB";
// The statuses promised here are set by the actions above, so a change to what they return needs a
// change to this text.
constexpr const char* SectionHelp =
    "An observing section's shared log: a log like any other (log list --log and\n"
    "the log window read it) that holds every observer's observations, in an\n"
    "SQLite file or a PostgreSQL database (--section postgresql://...). Observers\n"
    "send their own logs to it; the personal factors k and the section's daily\n"
    "and monthly index are worked out from what it holds.\n"
    "'orvel-cli help section ACTION' lists an action's options.\n"
    "\n"
    "On a server each observer logs in as their own role, named by their code in\n"
    "lower case, and may add and change only their own observations; the\n"
    "database's owner, the coordinator, makes the log on first use and reads and\n"
    "writes all. A password is never printed. Status 0 on success; 2 for a\n"
    "refusal (a login or a right the server refuses, a record, too few days); 1\n"
    "when the section could not be written or the server not reached.";
constexpr const char* SectionSubmitUsage =
    "usage: orvel-cli section submit LOG --observer CODE --section DB [--month YYYY-MM]";
// Sending March with 20 observations and again with 18 leaves 18 for March, and the other months
// stay as they were.
constexpr const char* SectionSubmitHelp =
    "Sends the observer's observations in their own log LOG (a file or a\n"
    "postgresql:// address), of one month or of every day, to the section: the\n"
    "section's observations of that observer for those days are replaced by them\n"
    "in one transaction, so that sending a month again replaces it and never\n"
    "doubles it. Observations of LOG under another code are not sent.";
constexpr const char* SectionKUsage =
    "usage: orvel-cli section k --from YYYY-MM-DD --to YYYY-MM-DD --section DB [--silso FILE]\n"
    "       [--min-days N] [--json|--csv] [-o FILE]";
// For two common days with the reference at 60 and 66 and the observer's R at 50 and 60, the
// ratios are 1.2 and 1.1, and k is 1.15.
constexpr const char* SectionKHelp =
    "Each observer's personal factor k over the days given, with its spread and\n"
    "the number of common days behind it (Wolf's definition: the mean over the\n"
    "common days of the reference's number over the observer's R). The\n"
    "reference is the section's own, every observer scaled iteratively to the\n"
    "common mean of the others, as the AAVSO forms its American relative\n"
    "number; with --silso, SILSO's international sunspot number from its daily\n"
    "file SN_d_tot_V2.0.csv. A k from fewer than --min-days common days (30) is\n"
    "refused, and said so. Each observer's day counts once: the observation of\n"
    "the best seeing, then the earliest.";
constexpr const char* SectionIndexUsage =
    "usage: orvel-cli section index --month YYYY-MM --section DB [--from D --to D] [--silso FILE]\n"
    "       [--min-days N] [--json|--csv] [-o FILE] [--plot FILE.svg|.pdf|.png [--dpi N]]";
// For a day with two observers, k 1.2 with R 50 gives 60 and k 0.9 with R 80 gives 72, so the
// day's index is 66.
constexpr const char* SectionIndexHelp =
    "The section's daily index of the month: each day the mean of k·R over the\n"
    "observers who counted that day and have a k, with their number and\n"
    "spread, for the whole disk and each hemisphere; then the monthly mean, the\n"
    "mean of the daily index. The factors are those of section k over the\n"
    "twelve months up to the month's end, or over --from and --to. --plot draws\n"
    "the month, as the cards are drawn.";
constexpr const char* SectionObserverUsage = "usage: orvel-cli section observer CODE --section postgresql://...";
constexpr const char* SectionObserverHelp =
    "Makes the observer's role on the section's server (the coordinator's login,\n"
    "with the right to make roles), named by the code in lower case, or sets its\n"
    "password anew, and lets it connect to the database; makes the section's log\n"
    "first when the database holds none yet. The password is read\n"
    "from standard input's first line (asked for without echo at a terminal),\n"
    "never from the command line, and goes to the server as a SCRAM verifier.";

// Usage comes first and help second. Both are plain character pointers, so the compiler would not
// notice a swap.
constexpr CommandPage SectionPage{SectionUsage, SectionHelp};
constexpr CommandPage SectionIndexPage{SectionIndexUsage, SectionIndexHelp};
constexpr CommandPage SectionKPage{SectionKUsage, SectionKHelp};
constexpr CommandPage SectionObserverPage{SectionObserverUsage, SectionObserverHelp};
constexpr CommandPage SectionSubmitPage{SectionSubmitUsage, SectionSubmitHelp};

}  // namespace

void DeclareSection(CommandShelf& shelf) {
    // One set of arguments serves all four actions. It is shared because the handlers run after
    // this function has returned: each keeps a copy of the pointer, and with it the fields that
    // the parser's options write to.
    auto args = std::make_shared<SectionArgs>();
    SectionArgs& section = *args;
    CLI::App* sectionCommand =
        shelf.Add("section", "an observing section's shared log: submit, k, index, observer", SectionPage);
    // Adds an action under section with what all of them have in common. It captures local
    // variables by reference, so it may be called only within this function.
    const auto sectionAction = [&](const char* name, const char* help, const CommandPage& page) {
        CLI::App* action = shelf.Add(name, help, page, sectionCommand);
        // Not marked as required for the parser; the handler below refuses a missing or empty
        // value with a message of its own.
        AddText(action, "--section", section.Section, "DB",
                "the section's log: a file, or a postgresql:// address\n(a password is best kept in ~/.pgpass)");
        // CLI11 then collects arguments it does not know instead of failing the parse on them.
        action->allow_extras();
        action->group("Actions");
        return action;
    };
    CLI::App* sectionSubmit = sectionAction("submit", "send an observer's log to the section", SectionSubmitPage);
    sectionSubmit->add_option("LOG", section.Log, "the observer's own log")->required()->type_name("");
    AddText(sectionSubmit, "--observer", section.Observer, "CODE", "the observer's code (required)");
    AddText(sectionSubmit, "--month", section.Month, "YYYY-MM", "the month to send (default every day)");
    CLI::App* sectionK = sectionAction("k", "each observer's personal factor k", SectionKPage);
    CLI::App* sectionIndex = sectionAction("index", "the section's daily and monthly index", SectionIndexPage);
    AddText(sectionIndex, "--month", section.Month, "YYYY-MM", "the month of the index (required)");
    // The two actions take the same options into the same fields, which is what lets ReadPeriod
    // and ReadFactorSetup serve both. Only the help differs, as --from and --to have a default for
    // the index and none for k.
    for (CLI::App* action : {sectionK, sectionIndex}) {
        const bool index = action == sectionIndex;
        AddText(action, "--from", section.From, "YYYY-MM-DD",
                index ? "the first day of the factors (default a year before the\nmonth's end)" : "the first UT day");
        AddText(action, "--to", section.To, "YYYY-MM-DD", index ? "the last day of the factors" : "the last UT day");
        AddText(action, "--silso", section.Silso, "FILE",
                "SILSO's daily file SN_d_tot_V2.0.csv: the factors against its\nnumber (default the section's own)");
        AddText(action, "--min-days", section.MinimumDays, "N", "the fewest common days a k is given from (30)");
        AddOutputOptions(action, section.Out, true, index ? "one JSON object per day and line, then the month's"
                                                          : "one JSON object per observer and line",
                         index ? "a header, then a row per day and the month's" : "a header, then a row per observer");
    }
    AddText(sectionIndex, "--plot", section.Plot, "FILE", "draw the month to FILE.svg, FILE.pdf or FILE.png");
    AddText(sectionIndex, "--dpi", section.Dpi, "N", "the PNG's resolution, 10 to 600 (default 300)");
    CLI::App* sectionObserver = sectionAction("observer", "make an observer's role on the section's server",
                                              SectionObserverPage);
    sectionObserver->add_option("CODE", section.Code, "the observer's code")->required()->type_name("");
    using Action = int (*)(const Context&);
    // The first pair names its type so that the others can be bare braces. The handler copies the
    // function pointer and the shared arguments, since this list is gone when the command runs.
    for (const auto& [action, function] : {std::pair<CLI::App*, Action>{sectionSubmit, Submit}, {sectionK, Factors},
                                           {sectionIndex, Index}, {sectionObserver, Observer}})
        shelf.Runs(action, [args, run = function](const std::string& name, std::ostream& out, std::ostream& err) {
            // An empty output name is refused before the action starts, so before any log is
            // opened or changed.
            if (const auto refused = RefuseEmptyOutput(args->Out.File, name, err)) return *refused;
            const Context c{*args, out, err, name};
            // OpenSection and Observer dereference the section's name without a test and depend on
            // this check. A new action run through here may do the same.
            if (!args->Section || args->Section->empty())
                return c.Usage("--section DB is required: the section's log, a file or a postgresql:// address");
            return run(c);
        });
}

}  // namespace orvelcli
