#include "log/LogFile.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "log/LogRecordRules.h"
#include "log/LogRows.h"
#include "log/Sqlite.h"
#include "sunspot/EntryText.h"

namespace orvel {

namespace {

std::string InstantText(const UTInstant& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UT", static_cast<int>(t.UTYear),
                  static_cast<int>(t.UTMonth), static_cast<int>(t.UTDay), static_cast<int>(t.UTHour),
                  static_cast<int>(t.UTMinute), static_cast<int>(t.UTSecond));
    return text;
}

LogError Refused(std::string message) { return {LogErrorKind::Refused, std::move(message)}; }

LogError RecordRefused(const Observation& o, const std::string& problem) {
    return Refused("the observation of " + InstantText(o.Instant) + " is refused: " + problem);
}

bool SameCard(const Observation& a, const Observation& b) {
    const CardSetup &x = a.Card, &y = b.Card;
    return a.Site.Latitude == b.Site.Latitude && a.Site.Longitude == b.Site.Longitude &&
           x.DiskDiameter == y.DiskDiameter && x.Unit == y.Unit && x.FlipSign == y.FlipSign &&
           x.MirrorSign == y.MirrorSign && x.Grid == y.Grid;
}

// The first spot that its figures put off the disk, in words; empty when
// none is. A spot stored off the disk by an older Orvel, and left as it was
// on the same card, is let be, so that the rest of its card stays editable
// (`check` lists it).
std::string OffDiskProblem(const Observation& o, const ObservationFigures& f, const LoggedObservation* before) {
    const auto storedOffDisk = [&](const LoggedSpot& spot) {
        if (!before || spot.Id == 0 || before->Record.Card.DiskDiameter != o.Card.DiskDiameter) return false;
        for (std::size_t g = 0; g < before->Record.Groups.size(); ++g)
            for (std::size_t i = 0; i < before->Record.Groups[g].Spots.size(); ++i) {
                const LoggedSpot& was = before->Record.Groups[g].Spots[i];
                if (was.Id == spot.Id)
                    return was.Measure.X == spot.Measure.X && was.Measure.Y == spot.Measure.Y &&
                           !before->Figures.Spots[g][i].Reduced.Position;
            }
        return false;
    };
    for (std::size_t g = 0; g < o.Groups.size(); ++g)
        for (std::size_t i = 0; i < o.Groups[g].Spots.size(); ++i) {
            const LoggedSpot& spot = o.Groups[g].Spots[i];
            if (f.Spots[g][i].Reduced.Position || storedOffDisk(spot)) continue;
            return "group " + std::to_string(o.Groups[g].Number) + ", spot " + std::to_string(i + 1) +
                   " lies off the disk: x " + PlainDecimalText(spot.Measure.X) + " mm, y " +
                   PlainDecimalText(spot.Measure.Y) + " mm is " +
                   PlainDecimalText(std::round(std::hypot(spot.Measure.X, spot.Measure.Y) * 10) / 10) +
                   " mm from the centre of a disk " + PlainDecimalText(o.Card.DiskDiameter) + " mm across";
        }
    return {};
}

}  // namespace

LogFile::LogFile(std::string path, std::unique_ptr<sqlite::Database> db, bool writable)
    : path_(std::move(path)), db_(std::move(db)), writable_(writable) {}

LogFile::LogFile(LogFile&&) noexcept = default;
LogFile& LogFile::operator=(LogFile&&) noexcept = default;
LogFile::~LogFile() = default;

// One transaction around `action`, committed when it gives a value and
// rolled back when it gives an error, or when anything throws.
template <typename T, typename F>
LogResult<T> LogFile::Write(F&& action) {
    if (!writable_) return LogError{LogErrorKind::ReadOnly, path_ + " was opened for reading only"};
    try {
        LogResult<sqlite::Transaction> t = sqlite::Transaction::Begin(*db_, sqlite::Transaction::Kind::Write);
        if (!t) return t.Error();
        LogResult<T> result = action();
        if (!result) return result;
        LogResult<LogDone> committed = t->Commit();
        if (!committed) return committed.Error();
        return result;
    } catch (const std::exception& e) {
        return LogError{LogErrorKind::Failed, path_ + ": " + e.what() + "; nothing was changed"};
    }
}

// `query` on one snapshot of the file, which writers do not change under it.
template <typename T, typename F>
LogResult<T> LogFile::Read(F&& query) {
    try {
        LogResult<sqlite::Transaction> t = sqlite::Transaction::Begin(*db_, sqlite::Transaction::Kind::Read);
        if (!t) return t.Error();
        LogResult<T> result = query();
        if (!result) return result;
        LogResult<LogDone> ended = t->Commit();
        if (!ended) return ended.Error();
        return result;
    } catch (const std::exception& e) {
        return LogError{LogErrorKind::Failed, path_ + ": " + e.what()};
    }
}

LogResult<LoggedObservation> LogFile::LoadInTransaction(std::int64_t id) {
    LogResult<std::vector<LoggedObservation>> found =
        logrows::LoadObservations(*db_, logrows::Selection{logrows::Selection::By::Id, id, {}});
    if (!found) return found.Error();
    if (found->empty())
        return LogError{LogErrorKind::NotFound, "there is no observation " + std::to_string(id) + " in " + path_};
    return std::move(found->front());
}

// Reduces the record and writes it as observation `id` (0: a new one),
// which was `before` when it is one already stored.
LogResult<LoggedObservation> LogFile::Store(std::int64_t id, const Observation& o, YearTables& years,
                                            const LoggedObservation* before) {
    const ObservationFigures figures = ReduceObservation(o, years);
    if (const std::string problem = OffDiskProblem(o, figures, before); !problem.empty())
        return RecordRefused(o, problem);
    return logrows::WriteObservation(*db_, id, o, figures);
}

// Loads the observation, lets `change` alter it (false: it found nothing to
// change), and stores it reduced again.
LogResult<LoggedObservation> LogFile::Reduced(std::int64_t observationId, YearTables& years,
                                              const std::function<bool(Observation&)>& change) {
    LogResult<LoggedObservation> loaded = LoadInTransaction(observationId);
    if (!loaded) return loaded.Error();
    Observation o = loaded->Record;
    if (!change(o)) return LogError{LogErrorKind::NotFound, "the observation changed under the removal"};
    return Store(observationId, o, years, &*loaded);
}

LogResult<RecordedSpot> LogFile::RecordSpot(const Observation& card, const Group& group, const SpotMeasure& spot,
                                            YearTables& years) {
    return Write<RecordedSpot>([&]() -> LogResult<RecordedSpot> {
        LogResult<std::optional<std::int64_t>> id = logrows::ObservationIdAt(*db_, card.Instant);
        if (!id) return id.Error();
        Observation o;
        std::optional<LoggedObservation> before;
        if (*id) {
            LogResult<LoggedObservation> loaded = LoadInTransaction(**id);
            if (!loaded) return loaded.Error();
            before = std::move(*loaded);
            o = before->Record;
            if (o.Counted)
                return Refused("the observation of " + InstantText(o.Instant) +
                               " was counted, not measured; its spots cannot be recorded one by one");
            if (!SameCard(o, card))
                return Refused("the observation of " + InstantText(o.Instant) +
                               " was stored with another site or card; edit that observation to change them");
        } else {
            o = card;
            o.Id = 0;
            o.Groups.clear();
        }
        std::size_t gi = 0;
        while (gi < o.Groups.size() && o.Groups[gi].Number != group.Number) ++gi;
        if (gi == o.Groups.size()) {
            Group& added = o.Groups.emplace_back(group);
            added.Id = 0;
            added.Spots.clear();
        }
        o.Groups[gi].Spots.push_back(LoggedSpot{0, spot});
        const std::string problem = LogRecordProblem(o);
        if (!problem.empty()) return RecordRefused(o, problem);
        LogResult<LoggedObservation> stored = Store(id->value_or(0), o, years, before ? &*before : nullptr);
        if (!stored) return stored.Error();
        const std::int64_t spotId = stored->Record.Groups[gi].Spots.back().Id;
        return RecordedSpot{std::move(*stored), spotId};
    });
}

LogResult<LoggedObservation> LogFile::AddObservation(const Observation& o, YearTables& years, OnExisting existing) {
    const std::string problem = LogRecordProblem(o);
    if (!problem.empty()) return RecordRefused(o, problem);
    return Write<LoggedObservation>([&]() -> LogResult<LoggedObservation> {
        LogResult<std::optional<std::int64_t>> id = logrows::ObservationIdAt(*db_, o.Instant);
        if (!id) return id.Error();
        if (*id && existing == OnExisting::Refuse)
            return Refused("there is already an observation at " + InstantText(o.Instant) + " in " + path_);
        return Store(id->value_or(0), o, years);
    });
}

LogResult<LoggedObservation> LogFile::EditObservation(std::int64_t id, const Observation& o, YearTables& years) {
    const std::string problem = LogRecordProblem(o);
    if (!problem.empty()) return RecordRefused(o, problem);
    return Write<LoggedObservation>([&]() -> LogResult<LoggedObservation> {
        LogResult<LoggedObservation> old = LoadInTransaction(id);
        if (!old) return old.Error();
        LogResult<std::optional<std::int64_t>> other = logrows::ObservationIdAt(*db_, o.Instant);
        if (!other) return other.Error();
        if (*other && **other != id)
            return Refused("there is already another observation at " + InstantText(o.Instant) + " in " + path_);
        return Store(id, o, years, &*old);
    });
}

LogResult<std::size_t> LogFile::ImportObservations(const std::vector<Observation>& records, YearTables& years,
                                                   OnExisting existing, const ImportProgress& progress) {
    const auto which = [&](std::size_t i) {
        return "observation " + std::to_string(i + 1) + " of " + std::to_string(records.size()) + " (" +
               InstantText(records[i].Instant) + ")";
    };
    const std::string nothing = "; nothing was imported";
    // Every record is looked at before the file is locked for writing.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string problem = LogRecordProblem(records[i]);
        if (!problem.empty()) return Refused(which(i) + " is refused: " + problem + nothing);
    }
    return Write<std::size_t>([&]() -> LogResult<std::size_t> {
        for (std::size_t i = 0; i < records.size(); ++i) {
            LogResult<std::optional<std::int64_t>> id = logrows::ObservationIdAt(*db_, records[i].Instant);
            if (!id) return id.Error();
            if (*id && existing == OnExisting::Refuse)
                return Refused(which(i) + " is refused: there is already an observation at that instant" + nothing);
            LogResult<LoggedObservation> stored = Store(id->value_or(0), records[i], years);
            if (!stored) return stored.Error();
            if (progress) progress(i + 1);
        }
        return records.size();
    });
}

LogResult<LoggedObservation> LogFile::RemoveSpot(std::int64_t spotId, YearTables& years) {
    return Write<LoggedObservation>([&]() -> LogResult<LoggedObservation> {
        LogResult<std::optional<std::int64_t>> owner = logrows::ObservationOfSpot(*db_, spotId);
        if (!owner) return owner.Error();
        if (!*owner)
            return LogError{LogErrorKind::NotFound, "there is no spot " + std::to_string(spotId) + " in " + path_};
        return Reduced(**owner, years, [&](Observation& o) {
            for (auto g = o.Groups.begin(); g != o.Groups.end(); ++g)
                for (auto s = g->Spots.begin(); s != g->Spots.end(); ++s)
                    if (s->Id == spotId) {
                        g->Spots.erase(s);
                        // A group left with nothing to count goes with its last spot.
                        if (g->Spots.empty() && !CountsWithoutSpots(*g)) o.Groups.erase(g);
                        return true;
                    }
            return false;
        });
    });
}

LogResult<LoggedObservation> LogFile::RemoveGroup(std::int64_t groupId, YearTables& years) {
    return Write<LoggedObservation>([&]() -> LogResult<LoggedObservation> {
        LogResult<std::optional<std::int64_t>> owner = logrows::ObservationOfGroup(*db_, groupId);
        if (!owner) return owner.Error();
        if (!*owner)
            return LogError{LogErrorKind::NotFound, "there is no group " + std::to_string(groupId) + " in " + path_};
        return Reduced(**owner, years, [&](Observation& o) {
            for (auto g = o.Groups.begin(); g != o.Groups.end(); ++g)
                if (g->Id == groupId) {
                    o.Groups.erase(g);
                    return true;
                }
            return false;
        });
    });
}

LogResult<LogDone> LogFile::RemoveObservation(std::int64_t id) {
    return Write<LogDone>([&]() -> LogResult<LogDone> {
        LogResult<bool> deleted = logrows::DeleteObservation(*db_, id);
        if (!deleted) return deleted.Error();
        if (!*deleted)
            return LogError{LogErrorKind::NotFound, "there is no observation " + std::to_string(id) + " in " + path_};
        return LogDone{};
    });
}

LogResult<std::vector<ObservationSummary>> LogFile::ListObservations(const LogDate& first, const LogDate& last) {
    return Read<std::vector<ObservationSummary>>([&] { return logrows::ListObservations(*db_, first, last); });
}

LogResult<LoggedObservation> LogFile::LoadObservation(std::int64_t id) {
    return Read<LoggedObservation>([&] { return LoadInTransaction(id); });
}

LogResult<std::optional<LoggedObservation>> LogFile::FindObservationAt(const UTInstant& t) {
    return Read<std::optional<LoggedObservation>>([&]() -> LogResult<std::optional<LoggedObservation>> {
        LogResult<std::vector<LoggedObservation>> found =
            logrows::LoadObservations(*db_, logrows::Selection{logrows::Selection::By::Instant, 0, t});
        if (!found) return found.Error();
        if (found->empty()) return std::optional<LoggedObservation>();
        return std::optional<LoggedObservation>(std::move(found->front()));
    });
}

LogResult<std::vector<LoggedObservation>> LogFile::LoadMonth(int year, int month) {
    return Read<std::vector<LoggedObservation>>([&] {
        return logrows::LoadObservations(*db_,
                                         logrows::Selection{logrows::Selection::By::Month, 0, UTInstant{year, month}});
    });
}

LogResult<std::vector<LoggedObservation>> LogFile::LoadDays(const LogDate& first, const LogDate& last) {
    const auto key = [](int y, int m, int d) { return (static_cast<long>(y) * 13 + m) * 32 + d; };
    const long from = key(first.Year, first.Month, first.Day), to = key(last.Year, last.Month, last.Day);
    std::vector<LoggedObservation> out;
    for (int y = first.Year, m = first.Month; key(y, m, 0) <= key(last.Year, last.Month, 0);) {
        LogResult<std::vector<LoggedObservation>> month = LoadMonth(y, m);
        if (!month) return month.Error();
        for (LoggedObservation& o : *month) {
            const long k = key(o.Record.Instant.UTYear, o.Record.Instant.UTMonth, o.Record.Instant.UTDay);
            if (k >= from && k <= to) out.push_back(std::move(o));
        }
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return out;
}

}  // namespace orvel
