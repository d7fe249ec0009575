/*
 * Reads and changes a log of sunspot observations, kept in a file or on a server, through the row
 * functions of logrows and the queries of logseries. Changes run inside Write, one transaction
 * that is undone on an error, and queries inside Read; LoadInTransaction, Store, Reduced and
 * AddToStoredCard open none and count on their caller's. A changed card is normally reduced as a
 * whole and written by Store, while RecordSpot has a shorter path that touches one group, and
 * ReplaceObservations keeps the figures it is given. A std::exception thrown within a transaction
 * comes back as a LogError.
 */
#include "log/LogFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <random>
#include <thread>

#include "foundation/PrintableText.h"
#include "log/LogRecordRules.h"
#include "log/LogRows.h"
#include "log/LogSeries.h"
#include "log/LogStore.h"
#include "log/LogStoreText.h"
#include "sunspot/EntryText.h"

namespace orvel {

namespace {

LogError Refused(std::string message) { return {LogErrorKind::Refused, std::move(message)}; }

LogError RecordRefused(const Observation& o, const std::string& problem) {
    return Refused("the observation of " + InstantText(o.Instant) + " is refused: " + problem);
}

// Site, disk, unit, signs and grid must match exactly. Observer and instant are not compared,
// because RecordSpot has already found the stored row by them. Other fields, such as the personal
// factor, may differ: AddToStoredCard then goes on with the stored row's values and ignores the
// caller's.
bool SameCard(const Observation& a, const Observation& b) {
    const CardSetup &x = a.Card, &y = b.Card;
    return a.Site.Latitude == b.Site.Latitude && a.Site.Longitude == b.Site.Longitude &&
           x.DiskDiameter == y.DiskDiameter && x.Unit == y.Unit && x.FlipSign == y.FlipSign &&
           x.MirrorSign == y.MirrorSign && x.Grid == y.Grid;
}

// Spot i of group g lies off the disk of `card`, in words.
std::string OffDiskWords(const Group& g, std::size_t i, const CardSetup& card) {
    const SpotMeasure& m = g.Spots[i].Measure;
    // The distance is rounded to a tenth of a millimetre for reading only: x 60, y 47 gives
    // 76.217, times ten and rounded 762, so 76.2 mm. What decides is the missing Position and not
    // this number, so on a disk 152 mm across a spot at 76.03 mm is reported as 76 mm from the
    // centre. Spots are numbered from 1 in the message, though i counts from 0.
    return "group " + std::to_string(g.Number) + ", spot " + std::to_string(i + 1) + " lies off the disk: x " +
           PlainDecimalText(m.X) + " mm, y " + PlainDecimalText(m.Y) + " mm is " +
           PlainDecimalText(std::round(std::hypot(m.X, m.Y) * 10) / 10) + " mm from the centre of a disk " +
           PlainDecimalText(card.DiskDiameter) + " mm across";
}

// The first spot that its figures put off the disk, in words; empty when
// none is. A spot stored off the disk by an older Orvel, and left as it was
// on the same card, is let be, so that the rest of its card stays editable
// (`check` lists it).
std::string OffDiskProblem(const Observation& o, const ObservationFigures& f, const LoggedObservation* before) {
    // The exemption needs all of these: a stored record to compare with, a spot with an id, the
    // same disk diameter, the same x and y, and no position in the stored figures either. A new
    // spot has id 0 and never gets it, nor does one moved from one place off the disk to another.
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
    // f.Spots is indexed by the same group and spot numbers as o.Groups, so f must be the
    // reduction of this very record, as it is in Store.
    for (std::size_t g = 0; g < o.Groups.size(); ++g)
        for (std::size_t i = 0; i < o.Groups[g].Spots.size(); ++i) {
            const LoggedSpot& spot = o.Groups[g].Spots[i];
            if (f.Spots[g][i].Reduced.Position || storedOffDisk(spot)) continue;
            return OffDiskWords(o.Groups[g], i, o.Card);
        }
    return {};
}

}  // namespace

// name_ is made from path_ and not from the parameter, which has been moved from by then. Members
// are initialised in the order the class declares them, so path_ must stay declared before name_.
LogFile::LogFile(std::string path, std::unique_ptr<store::Connection> db, logrows::LogTables tables, bool writable,
                 std::vector<std::string> notices, std::chrono::milliseconds busyWait)
    : path_(std::move(path)),
      name_(PrintableText(path_)),
      db_(std::move(db)),
      tables_(tables),
      writable_(writable),
      notices_(std::move(notices)),
      busyWait_(busyWait) {}

// The moves and the destructor are defaulted in this file, where store::Connection is a complete
// type, as unique_ptr needs in order to destroy it.
LogFile::LogFile(LogFile&&) noexcept = default;
LogFile& LogFile::operator=(LogFile&&) noexcept = default;
LogFile::~LogFile() = default;

bool LogFile::OnServer() const { return db_->Kind() == store::Engine::Postgres; }

bool IsServerLog(const std::string& path) { return store::IsServerAddress(path); }

std::string LogName(const std::string& path) {
    return PrintableText(IsServerLog(path) ? store::RedactedAddress(path) : path);
}

// One transaction around `action`, committed when it gives a value and
// rolled back when it gives an error, or when anything throws. On a server
// an action that met another writer's change of the same rows (Busy, at
// once) is run again from its start, after a pause of a few milliseconds
// drawn at random so that the two do not meet again, until the busy wait is
// spent; a lock held past the busy wait is Busy as on a file. The action
// must give the same for the same rows: what it did is rolled back.
template <typename T, typename F>
Result<T, LogError> LogFile::Write(F&& action) {
    if (!writable_) return LogError{LogErrorKind::ReadOnly, name_ + " was opened for reading only"};
    if (!OnServer()) return WriteOnce<T>(action);
    const auto start = std::chrono::steady_clock::now();
    std::minstd_rand pause(static_cast<unsigned>(start.time_since_epoch().count()));
    for (int attempt = 1;; ++attempt) {
        Result<T, LogError> result = WriteOnce<T>(action);
        // Only Busy leads to another attempt; a value or any other error goes back to the caller
        // at once.
        if (result || result.Error().Kind != LogErrorKind::Busy) return result;
        const auto spent = std::chrono::steady_clock::now() - start;
        // The time is looked at after an attempt and before the pause, so the action runs at least
        // once even with a busy wait of zero, and the last pause and attempt may end somewhat
        // after the wait is spent.
        if (spent >= busyWait_) return result;
        // The longest pause doubles with each attempt up to a ceiling: 2 << 1 = 4 ms after the
        // first, then 8, 16 and 32, and from the fifth on 2 << 5 = 64 cut to 50. The pause itself
        // is drawn from 1 to that many milliseconds. Capping the shift at 5 also keeps it from
        // overflowing after many attempts.
        const int most = std::min(50, 2 << std::min(attempt, 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(pause() % most)));
    }
}

template <typename T, typename F>
Result<T, LogError> LogFile::WriteOnce(F& action) {
    // No rollback is called by name: an early return or a throw destroys t without a Commit, and
    // the undoing rests on that. The action is taken by reference and not moved from, since Write
    // may run it again.
    try {
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*db_, store::Transaction::Kind::Write);
        if (!t) return t.Error();
        Result<T, LogError> result = action();
        if (!result) return result;
        // The value is held back until the commit succeeds, so that a caller is not given ids or
        // figures of rows that were not kept.
        Result<Done, LogError> committed = t->Commit();
        if (!committed) return committed.Error();
        return result;
    } catch (const std::exception& e) {
        return LogError{LogErrorKind::Failed, name_ + ": " + e.what() + "; nothing was changed"};
    }
}

// `query` on one snapshot of the file, which writers do not change under it.
template <typename T, typename F>
Result<T, LogError> LogFile::Read(F&& query) {
    try {
        // Unlike Write, a query gets one attempt, and a Busy goes straight to the caller.
        Result<store::Transaction, LogError> t = store::Transaction::Begin(*db_, store::Transaction::Kind::Read);
        if (!t) return t.Error();
        Result<T, LogError> result = query();
        if (!result) return result;
        // A read is ended by Commit too, and a failure there is returned in place of the answer
        // already in hand.
        Result<Done, LogError> ended = t->Commit();
        if (!ended) return ended.Error();
        return result;
    } catch (const std::exception& e) {
        return LogError{LogErrorKind::Failed, name_ + ": " + e.what()};
    }
}

// Opens no transaction of its own, so that a change can load a record and write it back within one
// transaction. An id that is not there is the error NotFound and not an empty value.
Result<LoggedObservation, LogError> LogFile::LoadInTransaction(std::int64_t id) {
    Result<std::vector<LoggedObservation>, LogError> found =
        logrows::LoadObservations(*db_, tables_, logrows::Selection{logrows::Selection::By::Id, id, {}});
    if (!found) return found.Error();
    if (found->empty())
        return LogError{LogErrorKind::NotFound, "there is no observation " + std::to_string(id) + " in " + name_};
    return std::move(found->front());
}

// Reduces the record and writes it as observation `id` (0: a new one),
// which was `before` when it is one already stored, unless its figures are
// not ones the log keeps (a data file's absurd row) or a spot lies off the
// disk.
Result<LoggedObservation, LogError> LogFile::Store(std::int64_t id, const Observation& o, YearTables& years,
                                            const LoggedObservation* before) {
    // Callers that edit a stored record pass it as `before`; without it, an old spot off the disk
    // that nobody touched would be refused like a new one. AddObservation and ImportObservations
    // pass none even when they replace a stored observation, so there any spot off the disk is
    // refused. That test comes first, so a record with both kinds of problem is refused in the
    // words that name the spot.
    const ObservationFigures figures = ReduceObservation(o, years);
    if (const std::string problem = OffDiskProblem(o, figures, before); !problem.empty())
        return RecordRefused(o, problem);
    if (const std::string problem = FiguresProblem(o, figures); !problem.empty()) return RecordRefused(o, problem);
    return logrows::WriteObservation(*db_, tables_, id, o, figures);
}

// Loads the observation, lets `change` alter it (false: it found nothing to
// change), and stores it reduced again.
Result<LoggedObservation, LogError> LogFile::Reduced(std::int64_t observationId, YearTables& years,
                                              const std::function<bool(Observation&)>& change) {
    Result<LoggedObservation, LogError> loaded = LoadInTransaction(observationId);
    if (!loaded) return loaded.Error();
    // A copy is changed because the loaded record is still needed as `before`. The record rules
    // are not run again here, which suits the removals that use this; a change that can add or
    // alter things belongs in ChangeGroup or ChangeObservation, which call LogRecordProblem.
    Observation o = loaded->Record;
    if (!change(o)) return LogError{LogErrorKind::NotFound, "the observation changed under the removal"};
    return Store(observationId, o, years, &*loaded);
}

namespace {

// The same bits: a figure's -0.0 is not its 0.0.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The figures must agree to the last bit because AddToStoredCard reduces one new spot with the
// fresh ones and leaves the other groups as reduced with the stored ones. With a looser test, one
// card could hold spots reduced with two slightly different Suns.
bool SameSun(const SolarFigures& a, const SolarFigures& b) {
    return SameBits(a.SunRA, b.SunRA) && SameBits(a.SunDec, b.SunDec) && SameBits(a.B0, b.B0) &&
           SameBits(a.L0, b.L0) && SameBits(a.P, b.P) && a.DiamMinutes == b.DiamMinutes &&
           SameBits(a.DiamSeconds, b.DiamSeconds) && a.CRNumber == b.CRNumber &&
           SameBits(a.SunAltitude, b.SunAltitude) && SameBits(a.SunAzimuth, b.SunAzimuth) && a.Source == b.Source;
}

// The spot, its group and its card's numbers, as a whole observation `o`
// just stored gives them; the spot is the last of group `gi`.
RecordedSpot RecordedIn(const LoggedObservation& o, std::size_t gi) {
    // Group gi must have a spot, as back() is taken of both lists. The callers append the new spot
    // at the end of its group, so this relies on the stored observation keeping the order of
    // groups and spots it was given.
    const Group& g = o.Record.Groups[gi];
    return RecordedSpot{o.Record.Id,           o.Record.Instant,          g.Id, g.Number, g.Spots.back().Id,
                        o.Figures.Spots[gi].back(), o.Figures.Groups[gi], o.Figures.Numbers};
}

}  // namespace

// Adds one measured spot to the card of this observer and instant. A stored card goes to
// AddToStoredCard; otherwise a new observation is made that holds the one group with the one spot.
// The lookup and the write share a transaction, so a repeated attempt looks the card up afresh.
Result<RecordedSpot, LogError> LogFile::RecordSpot(const Observation& card, const Group& group, const SpotMeasure& spot,
                                            YearTables& years) {
    return Write<RecordedSpot>([&]() -> Result<RecordedSpot, LogError> {
        Result<std::optional<std::int64_t>, LogError> id = logrows::ObservationIdAt(*db_, card.Observer, card.Instant);
        if (!id) return id.Error();
        if (*id) return AddToStoredCard(**id, card, group, spot, years);
        Observation o = card;
        o.Id = 0;
        // Groups that the caller's card carries are dropped, as are the spots of the group passed
        // in, and all ids are set to 0: only the spot given is recorded.
        o.Groups.clear();
        Group& added = o.Groups.emplace_back(group);
        added.Id = 0;
        added.Spots = {LoggedSpot{0, spot}};
        const std::string problem = NewRecordProblem(o);
        if (!problem.empty()) return RecordRefused(o, problem);
        Result<LoggedObservation, LogError> stored = Store(0, o, years);
        if (!stored) return stored.Error();
        return RecordedIn(*stored, 0);
    });
}

// Within RecordSpot's transaction: the spot added to the stored observation
// `id`, reading its row, the spot's group and the other groups' counts.
Result<RecordedSpot, LogError> LogFile::AddToStoredCard(std::int64_t id, const Observation& card, const Group& group,
                                                 const SpotMeasure& spot, YearTables& years) {
    Result<LoggedObservation, LogError> row = logrows::LoadObservationRow(*db_, tables_, id);
    if (!row) return row.Error();
    const Observation& stored = row->Record;
    if (stored.Counted)
        return Refused("the observation of " + InstantText(stored.Instant) +
                       " was counted, not measured; its spots cannot be recorded one by one");
    if (!SameCard(stored, card))
        return Refused("the observation of " + InstantText(stored.Instant) +
                       " was stored with another site or card; edit that observation to change them");
    // The Sun is computed again from the stored instant and site. If it equals the stored figures,
    // the new spot can be reduced alone and the other groups' rows stay valid; if not, the shorter
    // path below is closed.
    const SolarFigures sun = ComputeInstant(years, stored.Instant, stored.Site.Latitude, stored.Site.Longitude);
    if (!SameSun(sun, row->Figures.Sun)) {
        // Figures of another table than the card's: the whole card is
        // reduced again with them, as when it is edited.
        Result<LoggedObservation, LogError> whole = LoadInTransaction(id);
        if (!whole) return whole.Error();
        Observation o = whole->Record;
        // The group is matched by its number, not its id. When the number is already on the card,
        // the stored group keeps its own class and other fields, and only the spot is taken from
        // the call; the shorter path below does the same.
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
        // The whole stored record goes along as `before`, so old spots off the disk do not block
        // the card, while the new spot, with id 0, still has to lie on it.
        Result<LoggedObservation, LogError> again = Store(id, o, years, &*whole);
        if (!again) return again.Error();
        return RecordedIn(*again, gi);
    }

    Result<std::optional<logrows::StoredGroup>, LogError> found = logrows::LoadGroup(*db_, id, group.Number, stored.Card);
    if (!found) return found.Error();
    // These tallies are read before anything is written, so the one for this group still lacks the
    // new spot and is replaced below.
    Result<std::vector<logrows::GroupTally>, LogError> tallies = logrows::GroupTallies(*db_, id);
    if (!tallies) return tallies.Error();
    logrows::StoredGroup target;
    if (*found) {
        // What a load of the whole card would find of this group.
        Observation was = stored;
        was.Groups = {(*found)->Record};
        const ObservationFigures wasFigures{row->Figures.Sun, {(*found)->Figures}, {(*found)->Spots},
                                            row->Figures.Numbers};
        // The group is checked as it was stored, before the spot joins it. A fault already in the
        // file is thus reported as damage, and not as a refusal that would blame the new spot.
        std::string damage = LogRecordProblem(was);
        if (damage.empty()) damage = FiguresProblem(was, wasFigures);
        if (!damage.empty())
            return db_->Damaged("observation " + std::to_string(id) + " (" + InstantText(stored.Instant) + "): " +
                                damage);
        // Only the contents are moved out. The optional itself still holds a value, so the later
        // test of *found still tells whether the group was there.
        target = std::move(**found);
    } else {
        target.Record = group;
        target.Record.Id = 0;
        target.Record.Spots.clear();
    }
    // The record's spots and their reduced figures are two lists in step; each push to one needs
    // its push to the other before the group's figures are taken.
    target.Record.Spots.push_back(LoggedSpot{0, spot});
    target.Spots.push_back(ReduceLoggedSpot(stored.Card, spot, sun));
    if (!target.Spots.back().Reduced.Position)
        return RecordRefused(stored, OffDiskWords(target.Record, target.Record.Spots.size() - 1, stored.Card));
    const GroupFigures figures = GroupFiguresOf(target.Record, target.Spots, sun.L0);

    // The numbers from every group's counts, this one's as it is now.
    std::vector<GroupFigures> counts;
    std::int64_t cardSpots = 0;
    int nextGroupSeq = 0;
    for (const logrows::GroupTally& t : *tallies) {
        // For a new group the id is 0, which stands for a record not yet stored, so no tally is
        // replaced and its figures are added after the loop. With tallies of 4 and 7 spots at Seq
        // 0 and 1, and the second group now at 8, cardSpots comes to 12 and nextGroupSeq to 2.
        counts.push_back(t.Id == target.Record.Id ? figures : t.Figures);
        cardSpots += counts.back().Spots;
        // One past the highest Seq, not the number of groups: with Seq 0 and 2 the next is 3,
        // where a count would give 2, which is taken.
        nextGroupSeq = std::max(nextGroupSeq, t.Seq + 1);
    }
    if (!*found) {
        counts.push_back(figures);
        cardSpots += figures.Spots;
    }

    // The rules of the log for what changes: the card's row and this group
    // as a record, and the card's counts.
    Observation part = stored;
    // The record checked holds this group alone, so LogRecordProblem cannot see how many groups
    // and spots the whole card has; CardCountsProblem is given those totals separately.
    part.Groups = {target.Record};
    std::string problem = LogRecordProblem(part);
    if (problem.empty()) problem = CardCountsProblem(counts.size(), cardSpots);
    if (!problem.empty()) return RecordRefused(part, problem);
    ObservationFigures partFigures;
    partFigures.Sun = sun;
    partFigures.Groups = {figures};
    partFigures.Spots = {target.Spots};
    // The numbers come from the counts of all the card's groups, although partFigures lists just
    // this one. Taking them from partFigures.Groups would lose the rest of the card.
    partFigures.Numbers = NumbersOf(counts, stored.PersonalFactor);
    problem = FiguresProblem(part, partFigures);
    if (!problem.empty()) return RecordRefused(part, problem);

    std::int64_t groupId = target.Record.Id;
    // An id of 0 means that the group was not found above and needs a row. For a stored group only
    // the figures are updated, since its other fields have not changed.
    if (groupId == 0) {
        Result<std::int64_t, LogError> inserted = logrows::InsertGroup(*db_, id, nextGroupSeq, target.Record, figures);
        if (!inserted) return inserted.Error();
        groupId = *inserted;
    } else {
        Result<Done, LogError> updated = logrows::UpdateGroupFigures(*db_, groupId, figures);
        if (!updated) return updated.Error();
    }
    // The spot is written after its group because it needs the group's id, which a new group gets
    // only on insertion.
    Result<std::int64_t, LogError> spotId =
        logrows::InsertSpot(*db_, groupId, target.NextSpotSeq, spot, target.Spots.back());
    if (!spotId) return spotId.Error();
    // The card's own row takes just the new numbers. If this or an earlier step fails, the error
    // makes WriteOnce leave without a commit, and the group and spot rows written before it are
    // undone as well.
    Result<Done, LogError> numbered = logrows::UpdateNumbers(*db_, id, partFigures.Numbers);
    if (!numbered) return numbered.Error();
    return RecordedSpot{id, stored.Instant, groupId, target.Record.Number, *spotId, target.Spots.back(), figures,
                        partFigures.Numbers};
}

Result<LoggedObservation, LogError> LogFile::AddObservation(const Observation& o, YearTables& years, OnExisting existing) {
    // The record is checked before the transaction begins, so a refused one never locks the log.
    const std::string problem = NewRecordProblem(o);
    if (!problem.empty()) return RecordRefused(o, problem);
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<std::optional<std::int64_t>, LogError> id = logrows::ObservationIdAt(*db_, o.Observer, o.Instant);
        if (!id) return id.Error();
        if (*id && existing == OnExisting::Refuse)
            return Refused("there is already an observation at " + InstantText(o.Instant) + " in " + name_);
        // No stored observation gives id 0, a new one. Otherwise the record is written under the
        // id already there, in place of the old one.
        return Store(id->value_or(0), o, years);
    });
}

Result<LoggedObservation, LogError> LogFile::EditObservation(std::int64_t id, const Observation& o, YearTables& years) {
    const std::string problem = NewRecordProblem(o);
    if (!problem.empty()) return RecordRefused(o, problem);
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<LoggedObservation, LogError> old = LoadInTransaction(id);
        if (!old) return old.Error();
        Result<std::optional<std::int64_t>, LogError> other = logrows::ObservationIdAt(*db_, o.Observer, o.Instant);
        if (!other) return other.Error();
        // An edit may change the observer or the instant, so the pair is looked up again. Finding
        // the same id only means that the observation stayed where it was; another id means the
        // edit would land on a different record.
        if (*other && **other != id)
            return Refused("there is already another observation at " + InstantText(o.Instant) + " in " + name_);
        return Store(id, o, years, &*old);
    });
}

Result<std::size_t, LogError> LogFile::ImportObservations(const std::vector<Observation>& records, YearTables& years,
                                                   OnExisting existing, const ImportProgress& progress) {
    const auto which = [&](std::size_t i) {
        return "observation " + std::to_string(i + 1) + " of " + std::to_string(records.size()) + " (" +
               InstantText(records[i].Instant) + ")";
    };
    const std::string nothing = "; nothing was imported";
    // Every record is looked at before the file is locked for writing.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string problem = NewRecordProblem(records[i]);
        if (!problem.empty()) return Refused(which(i) + " is refused: " + problem + nothing);
    }
    return Write<std::size_t>([&]() -> Result<std::size_t, LogError> {
        for (std::size_t i = 0; i < records.size(); ++i) {
            // The lookup is made inside the loop, after the earlier records are written, so two
            // records in the list with the same observer and instant meet here: with
            // OnExisting::Refuse the second stops the whole import, otherwise it replaces the
            // first.
            Result<std::optional<std::int64_t>, LogError> id = logrows::ObservationIdAt(*db_, records[i].Observer, records[i].Instant);
            if (!id) return id.Error();
            if (*id && existing == OnExisting::Refuse)
                return Refused(which(i) + " is refused: there is already an observation at that instant" + nothing);
            Result<LoggedObservation, LogError> stored = Store(id->value_or(0), records[i], years);
            if (!stored) return stored.Error();
            // This runs before the commit, so the count is of records written but not yet kept. On
            // a server a repeated attempt starts again from 1, and the number can go back.
            if (progress) progress(i + 1);
        }
        return records.size();
    });
}

Result<LoggedObservation, LogError> LogFile::RemoveSpot(std::int64_t spotId, YearTables& years) {
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<std::optional<std::int64_t>, LogError> owner = logrows::ObservationOfSpot(*db_, spotId);
        if (!owner) return owner.Error();
        if (!*owner)
            return LogError{LogErrorKind::NotFound, "there is no spot " + std::to_string(spotId) + " in " + name_};
        return Reduced(**owner, years, [&](Observation& o) {
            for (auto g = o.Groups.begin(); g != o.Groups.end(); ++g)
                for (auto s = g->Spots.begin(); s != g->Spots.end(); ++s)
                    if (s->Id == spotId) {
                        // The erase makes s invalid, and erasing the group does the same to g, so
                        // the function returns at once and does not go on with either loop.
                        g->Spots.erase(s);
                        // A group left with nothing to count goes with its last spot.
                        if (g->Spots.empty() && !CountsWithoutSpots(*g)) o.Groups.erase(g);
                        return true;
                    }
            return false;
        });
    });
}

Result<LoggedObservation, LogError> LogFile::ChangeGroup(std::int64_t groupId, const std::function<void(Group&)>& change,
                                                  YearTables& years) {
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<std::optional<std::int64_t>, LogError> owner = logrows::ObservationOfGroup(*db_, groupId);
        if (!owner) return owner.Error();
        if (!*owner) return LogError{LogErrorKind::NotFound, "there is no group " + std::to_string(groupId) + " in " + name_};
        Result<LoggedObservation, LogError> loaded = LoadInTransaction(**owner);
        if (!loaded) return loaded.Error();
        // A copy: the record as stored is what tells an old spot off the
        // disk, left as it was, from one moved there.
        Observation o = loaded->Record;
        for (Group& g : o.Groups)
            if (g.Id == groupId) change(g);
        // The rules are run after the callback, which may have altered any field of the group.
        // Nothing has been written by then, so a refusal leaves the stored observation as it was.
        const std::string problem = LogRecordProblem(o);
        if (!problem.empty()) return RecordRefused(o, problem);
        return Store(**owner, o, years, &*loaded);
    });
}

Result<LoggedObservation, LogError> LogFile::ChangeObservation(std::int64_t id, const std::function<void(Observation&)>& change,
                                                        YearTables& years) {
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<LoggedObservation, LogError> loaded = LoadInTransaction(id);
        if (!loaded) return loaded.Error();
        Observation o = loaded->Record;  // a copy, as in ChangeGroup
        change(o);
        // The id is set again after the callback, so that the record checked and stored bears the
        // id it was loaded by, whatever the callback did to it.
        o.Id = id;
        const std::string problem = LogRecordProblem(o);
        if (!problem.empty()) return RecordRefused(o, problem);
        return Store(id, o, years, &*loaded);
    });
}

Result<LoggedObservation, LogError> LogFile::RemoveGroup(std::int64_t groupId, YearTables& years) {
    return Write<LoggedObservation>([&]() -> Result<LoggedObservation, LogError> {
        Result<std::optional<std::int64_t>, LogError> owner = logrows::ObservationOfGroup(*db_, groupId);
        if (!owner) return owner.Error();
        if (!*owner)
            return LogError{LogErrorKind::NotFound, "there is no group " + std::to_string(groupId) + " in " + name_};
        return Reduced(**owner, years, [&](Observation& o) {
            for (auto g = o.Groups.begin(); g != o.Groups.end(); ++g)
                if (g->Id == groupId) {
                    // The group's spots go with it. The observation is reduced and stored again
                    // even when this was its last group; deleting the observation itself is left
                    // to RemoveObservation.
                    o.Groups.erase(g);
                    return true;
                }
            return false;
        });
    });
}

Result<Done, LogError> LogFile::RemoveObservation(std::int64_t id) {
    return Write<Done>([&]() -> Result<Done, LogError> {
        Result<bool, LogError> deleted = logrows::DeleteObservation(*db_, id);
        if (!deleted) return deleted.Error();
        if (!*deleted) {
            // On a section's server, one that is there may be another observer's.
            Result<bool, LogError> there = logrows::HasObservation(*db_, id);
            if (!there) return there.Error();
            if (*there)
                return Refused(name_ + " refused the change: observation " + std::to_string(id) +
                               " is another observer's");
            return LogError{LogErrorKind::NotFound, "there is no observation " + std::to_string(id) + " in " + name_};
        }
        return Done{};
    });
}

// Puts the records given in place of all that the log holds of one observer between two days. They
// are written with the figures they carry and are not reduced again, so those figures are checked
// here instead. The value returned is the number of observations removed, not the number added.
Result<std::size_t, LogError> LogFile::ReplaceObservations(const std::string& observer, const CalendarDate& first,
                                                    const CalendarDate& last,
                                                    const std::vector<LoggedObservation>& records) {
    // Makes a date one number that sorts as dates do; 13 and 32 leave room for each month and day.
    // 31 December 2024 gives (2024 * 13 + 12) * 32 + 31 = 842399, and 1 January 2025 gives 842433.
    // Differences between keys are not numbers of days.
    const auto key = [](int y, int m, int d) { return (static_cast<long>(y) * 13 + m) * 32 + d; };
    const long from = key(first.Year, first.Month, first.Day), to = key(last.Year, last.Month, last.Day);
    std::vector<std::string> instants;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Observation& o = records[i].Record;
        const UTInstant& t = o.Instant;
        const std::string which = "observation " + std::to_string(i + 1) + " of " + std::to_string(records.size()) +
                                  " (" + InstantText(t) + ")";
        const ObservationFigures& f = records[i].Figures;
        bool matched = f.Groups.size() == o.Groups.size() && f.Spots.size() == o.Groups.size();
        // The test of matched in the loop's condition keeps f.Spots[g] from being read when the
        // lists differ in length. FiguresProblem below is likewise reached only once the shapes
        // agree.
        for (std::size_t g = 0; matched && g < o.Groups.size(); ++g) matched = f.Spots[g].size() == o.Groups[g].Spots.size();
        std::string problem = matched ? LogRecordProblem(o) : "its figures are not those of its groups and spots";
        if (problem.empty()) problem = FiguresProblem(o, f);
        if (problem.empty() && o.Observer != observer) problem = "it is not " + PrintableText(observer) + "'s";
        const long day = key(t.UTYear, t.UTMonth, t.UTDay);
        if (problem.empty() && (day < from || day > to)) problem = "it lies outside the days sent";
        if (!problem.empty()) return Refused(which + " is refused: " + problem + "; nothing was sent");
        instants.push_back(InstantText(t));
    }
    // adjacent_find sees only neighbours, so the instants are sorted first. The instant alone is
    // enough to tell a duplicate, as every record has been found to be the same observer's.
    std::sort(instants.begin(), instants.end());
    if (const auto twice = std::adjacent_find(instants.begin(), instants.end()); twice != instants.end())
        return Refused("two observations of " + *twice + " were sent; nothing was sent");
    return Write<std::size_t>([&]() -> Result<std::size_t, LogError> {
        // The old days go first, so that the new records do not meet rows of the same observer and
        // instant. Both steps are in one transaction: if the insertion fails, the old days are
        // still there.
        Result<std::size_t, LogError> removed = logrows::DeleteObserversDays(*db_, observer, first, last);
        if (!removed) return removed.Error();
        Result<std::size_t, LogError> added = logrows::InsertStoredObservations(*db_, tables_, records);
        if (!added) return added.Error();
        return *removed;
    });
}

Result<std::vector<ObservationSummary>, LogError> LogFile::ListObservations(const CalendarDate& first, const CalendarDate& last) {
    return Read<std::vector<ObservationSummary>>([&] { return logrows::ListObservations(*db_, tables_, first, last); });
}

Result<LoggedObservation, LogError> LogFile::LoadObservation(std::int64_t id) {
    return Read<LoggedObservation>([&] { return LoadInTransaction(id); });
}

Result<std::optional<LoggedObservation>, LogError> LogFile::FindObservationAt(const UTInstant& t,
                                                                       const std::optional<std::string>& observer) {
    return Read<std::optional<LoggedObservation>>([&]() -> Result<std::optional<LoggedObservation>, LogError> {
        // Without an observer, the first observation found at the instant is taken, though several
        // observers may have one there. With an observer, the pair is turned into an id first.
        // Finding nothing is an empty optional and not an error, unlike in LoadObservation.
        logrows::Selection which{logrows::Selection::By::Instant, 0, t};
        if (observer) {
            Result<std::optional<std::int64_t>, LogError> id = logrows::ObservationIdAt(*db_, *observer, t);
            if (!id) return id.Error();
            if (!*id) return std::optional<LoggedObservation>();
            which = logrows::Selection{logrows::Selection::By::Id, **id, {}};
        }
        Result<std::vector<LoggedObservation>, LogError> found = logrows::LoadObservations(*db_, tables_, which);
        if (!found) return found.Error();
        if (found->empty()) return std::optional<LoggedObservation>();
        return std::optional<LoggedObservation>(std::move(found->front()));
    });
}

Result<std::vector<LoggedObservation>, LogError> LogFile::LoadMonth(int year, int month) {
    return Read<std::vector<LoggedObservation>>([&] {
        return logrows::LoadObservations(*db_, tables_,
                                         logrows::Selection{logrows::Selection::By::Month, 0, UTInstant{year, month}});
    });
}

Result<std::vector<LoggedObservation>, LogError> LogFile::LoadDays(const CalendarDate& first, const CalendarDate& last) {
    const auto key = [](int y, int m, int d) { return (static_cast<long>(y) * 13 + m) * 32 + d; };
    const long from = key(first.Year, first.Month, first.Day), to = key(last.Year, last.Month, last.Day);
    std::vector<LoggedObservation> out;
    // Day 0 on both sides compares the months alone, so the last month is loaded whatever its day.
    // From 20 November 2024 to 10 January 2025 this loads three months, going from 12 to 1 with
    // the next year, and the keys then drop the days before the 20th and after the 10th. When
    // first is later than last, the result is empty.
    for (int y = first.Year, m = first.Month; key(y, m, 0) <= key(last.Year, last.Month, 0);) {
        Result<std::vector<LoggedObservation>, LogError> month = LoadMonth(y, m);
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

namespace orvel {

// This and the queries after it give sums, counts or places instead of whole observations. Each
// runs in a single Read and so answers from one snapshot.
Result<std::vector<ObservingDaySums>, LogError> LogFile::SumObservingDays(const CalendarDate& first, const CalendarDate& last,
                                                                   SumsBy by) {
    return Read<std::vector<ObservingDaySums>>([&] { return logseries::SumObservingDays(*db_, tables_, first, last, by); });
}

Result<Done, LogError> LogFile::ForEachGroupPlace(const CalendarDate& first, const CalendarDate& last,
                                              const std::function<void(const GroupPlace&)>& take) {
    // `take` is called while the read transaction is still open on this log's connection, so it
    // should be short and not call back into the log. An error may come after some places have
    // already been handed over.
    return Read<Done>([&] { return logseries::ForEachGroupPlace(*db_, tables_, first, last, take); });
}

Result<std::int64_t, LogError> LogFile::CountGroupPlaces(const CalendarDate& first, const CalendarDate& last) {
    return Read<std::int64_t>([&] { return logseries::CountGroupPlaces(*db_, first, last); });
}

Result<std::vector<ObserverCount>, LogError> LogFile::ListCounts(const CalendarDate& first, const CalendarDate& last) {
    return Read<std::vector<ObserverCount>>([&] { return logseries::Counts(*db_, tables_, first, last); });
}

Result<LogExtent, LogError> LogFile::Extent(const CalendarDate& first, const CalendarDate& last) {
    return Read<LogExtent>([&] { return logseries::Extent(*db_, first, last); });
}

}  // namespace orvel
