/*
 * Feeds four tables to Qt's views: the list of observations, and one observation's header, groups
 * and spots. The last three hold a copy of the observation with its figures; SetObservation
 * replaces it inside a model reset and Rebuild works out the rows drawn from it. An edit does not
 * touch that copy: setData changes one field of a second copy and sends it out through Request, as
 * EditRequested or, with a reason, EditRefused. The table shows the change once the owner hands
 * the new observation back through SetObservation. Record and figures are matched by index, so
 * their groups and spots have to stand in the same order.
 */
#include "ui/LogModels.h"

#include "ui/ObservingLog.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <tuple>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QStyle>

#include "reports/GroupLocation.h"
#include "sunspot/EntryRules.h"
#include "sunspot/EntryText.h"
#include "foundation/Calendar.h"
#include "log/RecordText.h"
#include "science/ClassChecks.h"

namespace {

// Plain decimals without an exponent, rounded to the places given: 12.345 at 1 place reads "12.3".
QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }
// A figure that is not there gives an empty text, so its cell stays blank instead of showing a
// zero.
QString Fixed(const std::optional<double>& v, int decimals) { return v ? Fixed(*v, decimals) : QString(); }

// The setData methods compare whole words after this, so " mm " is taken as "mm" while "m m" is
// not.
std::string Trimmed(const QVariant& value) { return value.toString().trimmed().toStdString(); }

// A whole number from lo to hi, written as plain digits.
std::optional<int> WholeNumber(const std::string& text, int lo, int hi) {
    // from_chars skips no blanks and takes no plus sign, so "+5" is refused.
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // Reading has to end exactly at the end of the text: "12a" stops at the a and is refused. A
    // number too large for an int sets ec, and one outside lo to hi is refused here too. With 1 to
    // 999999, "0" and "1000000" both fail.
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

// The switch has no default, so a compiler that checks for it can point out an enumerator that was
// added without a text.
const char* SourceName(orvel::TableSource s) {
    switch (s) {
        case orvel::TableSource::DataFile: return "data file";
        case orvel::TableSource::BuiltIn: return "built-in table";
        case orvel::TableSource::Computed: return "formulas";
    }
    // Reached only for a value outside the enumerators; the caller then shows an empty cell.
    return "";
}

// A few words for the Check column; the full reason is in the tooltip.
QString ShortReason(orvel::ClassRule rule) {
    // One text for each rule, joined by "; " in the Check column when a group breaks several, so
    // each has to make sense alone and stay short.
    switch (rule) {
        case orvel::ClassRule::Unipolar: return QStringLiteral("too long for unipolar");
        case orvel::ClassRule::BipolarSpots: return QStringLiteral("too few spots for bipolar");
        case orvel::ClassRule::ExtentD: return QStringLiteral("too long for D");
        case orvel::ClassRule::ExtentE: return QStringLiteral("extent not 10-15\u00b0 for E");
        case orvel::ClassRule::ExtentF: return QStringLiteral("too short for F");
        case orvel::ClassRule::ExtentG: return QStringLiteral("too short for G");
        case orvel::ClassRule::SizeH: return QStringLiteral("too small for H");
        case orvel::ClassRule::SizeJ: return QStringLiteral("too large for J");
        case orvel::ClassRule::ZurichMcIntosh: return QStringLiteral("Zurich and McIntosh disagree");
        case orvel::ClassRule::McIntoshValid: return QStringLiteral("no such McIntosh class");
        case orvel::ClassRule::PenumbraSmall: return QStringLiteral("penumbra larger than its code");
        case orvel::ClassRule::PenumbraLarge: return QStringLiteral("penumbra smaller than its code");
    }
    return {};
}

// The suggested classes as the cell writes them: the first few, then an ellipsis.
QString SuggestionText(const std::vector<QString>& classes) {
    // Two classes at most are written out: A and B give "suggest: A, B", while A, B and C give the
    // same followed by a comma and an ellipsis. The tooltip lists them all.
    if (classes.empty()) return {};
    constexpr std::size_t shown = 2;
    QStringList first;
    for (std::size_t i = 0; i < classes.size() && i < shown; ++i) first << classes[i];
    return QStringLiteral("suggest: ") + first.join(QStringLiteral(", ")) +
           (classes.size() > shown ? QString::fromUtf8(", \u2026") : QString());
}

// An empty text stands for no hemisphere, both in the cell and in the editor, where
// TGroupsModel::setData reads empty as clearing it.
QString HemisphereText(const std::optional<orvel::Hemisphere>& h) {
    if (!h) return {};
    return *h == orvel::Hemisphere::North ? QStringLiteral("N") : QStringLiteral("S");
}

// How a card was taken, where it is not measured: "counted", "spotless".
QString CardKindText(orvel::CardKind kind) {
    // A measured card gives an empty text, so in the list only the other kinds are marked.
    return kind == orvel::CardKind::Measured ? QString() : QString::fromLatin1(orvel::CardKindName(kind));
}

// DiskDiameter is held in mm whatever the unit, so inches are worked out only for showing. The
// unit edit in THeaderModel relies on this text being the number in the card's present unit.
QString DiameterText(const orvel::CardSetup& card) {
    const double shown = card.Unit == orvel::DiameterUnit::Inches ? card.DiskDiameter / orvel::DefaultMmPerInch
                                                                  : card.DiskDiameter;
    return QString::fromStdString(orvel::PlainDecimalText(shown));
}

}  // namespace

// ---- The observations ------------------------------------------------------

void TObservationListModel::SetObservations(std::vector<orvel::ObservationSummary> list) {
    // The order is taken as it comes. Put looks for its place on the assumption that the newest
    // observation is first, so the list handed in here has to be sorted that way.
    beginResetModel();
    list_ = std::move(list);
    endResetModel();
}

// Adds an observation or replaces the one with the same Id, keeping the newest first. The new row
// goes before the first one strictly earlier: with 12:00, 10:00 and 09:00 of one day listed,
// another 10:00 lands between 10:00 and 09:00. If none is earlier, it goes to the end.
void TObservationListModel::Put(const orvel::ObservationSummary& o) {
    const auto key = [](const orvel::UTInstant& t) {
        // A tuple compares from its first member on, so the year has to come first and the second
        // last.
        return std::tuple(t.UTYear, t.UTMonth, t.UTDay, t.UTHour, t.UTMinute, t.UTSecond);
    };
    // The reset covers both the row taken out and the row put in, which may be in different places
    // when the instant was edited. Row numbers and indexes held from before are no longer good;
    // RowOf finds the row again by Id.
    beginResetModel();
    // The old entry goes before the place is sought: erasing afterwards would invalidate the
    // iterator, and the old instant says nothing about where the new one belongs.
    std::erase_if(list_, [&](const orvel::ObservationSummary& x) { return x.Id == o.Id; });
    const auto at = std::find_if(list_.begin(), list_.end(), [&](const orvel::ObservationSummary& x) {
        return key(x.Instant) < key(o.Instant);
    });
    list_.insert(at, o);
    endResetModel();
}

// Gives -1 when the Id is not in the list, so the result has to be checked before it is used as a
// row.
int TObservationListModel::RowOf(std::int64_t id) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].Id == id) return static_cast<int>(i);
    return -1;
}

// A valid parent is a cell, and cells of a table have no children; Qt expects 0 rows and columns
// for one.
int TObservationListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}
int TObservationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TObservationListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const orvel::ObservationSummary& o = At(index.row());
    // The columns from Groups on hold numbers and are set to the right, except Card, which holds a
    // word.
    if (role == Qt::TextAlignmentRole && index.column() >= Groups && index.column() != Card)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const QString instant = InstantCaption(o.Instant);
    switch (index.column()) {
        // The caption is cut by position: ten characters of date, one between, then eight of time,
        // as in "2024-03-05 10:30:00". A change in what InstantCaption writes has to be followed
        // here and in the header's table.
        case Date: return instant.left(10);
        case Time: return instant.mid(11, 8);
        case Observer: return QString::fromStdString(o.Observer);
        case Groups: return o.Numbers.g;
        case Spots: return o.Numbers.f;
        case Number: return o.Numbers.R;
        case Card: return CardKindText(o.Kind);
    }
    return {};
}

QVariant TObservationListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // Indexed by column number, so the texts have to keep the order of the column enumerators and
    // there has to be one for each column.
    static const char* const names[] = {"Date", "UT", "Observer", "g", "f", "R", "Card"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

// ---- One observation's parts -----------------------------------------------

void TObservationPartModel::SetObservation(const std::optional<orvel::LoggedObservation>& o) {
    // Rebuild runs inside the reset, after shown_ is set, so no view asks for rows while the
    // observation and the lists derived from it disagree. An empty optional clears the table.
    beginResetModel();
    shown_ = o;
    Rebuild();
    endResetModel();
}

// Sends an edit out instead of storing it. True means only that the request was emitted, and the
// cell keeps its old value until SetObservation brings the new one. With a reason in `why` the
// edited copy is dropped, the reason goes out, and false tells the view that the edit was not
// taken.
bool TObservationPartModel::Request(const orvel::Observation& edited, const QString& why) {
    if (!why.isEmpty()) {
        emit EditRefused(why);
        return false;
    }
    emit EditRequested(edited);
    return true;
}

// ---- The header --------------------------------------------------------------

int THeaderModel::rowCount(const QModelIndex& parent) const { return parent.isValid() || !shown_ ? 0 : RowCount; }
int THeaderModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

// This table is turned on its side: the field names are the vertical header and its one column is
// "Value".
QVariant THeaderModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return QStringLiteral("Value");
    // Indexed by row number, in the order of the row enumerators; a new row needs its name at the
    // same place.
    static const char* const names[] = {"Date",      "UT",         "Observer", "Seeing",   "k",
                                        "Notes",     "Disk diam.", "Unit",     "Flip",     "Mirror",
                                        "Grid",      "Site lat.",  "Site long.", "B0",     "L0",
                                        "P",         "Rotation",   "Sun diam.", "Ephemeris", "Card"};
    return section >= 0 && section < RowCount ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags THeaderModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The rows from FirstFigureRow on are worked out, not given; setData has no case for B0, L0
    // and the other figures.
    if (index.isValid() && index.row() < FirstFigureRow) f |= Qt::ItemIsEditable;
    return f;
}

QVariant THeaderModel::data(const QModelIndex& index, int role) const {
    // Showing and editing share one text, so an editor opens on what the cell says. Words such as
    // "mm", "yes" and "1/25 in" are matched letter for letter by setData; if one changes here, it
    // has to change there, or an editor closed unchanged would be refused.
    if (!shown_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const orvel::Observation& o = shown_->Record;
    const orvel::SolarFigures& s = shown_->Figures.Sun;
    const QString instant = InstantCaption(o.Instant);
    switch (index.row()) {
        case Date: return instant.left(10);
        case Time: return instant.mid(11, 8);
        case Observer: return QString::fromStdString(o.Observer);
        case Seeing: return o.Seeing ? QString(QChar(*o.Seeing)) : QString();
        case PersonalFactor:
            return o.PersonalFactor ? QString::fromStdString(orvel::PlainDecimalText(*o.PersonalFactor)) : QString();
        case Notes: return QString::fromStdString(o.Notes);
        case Diameter: return DiameterText(o.Card);
        case Unit: return o.Card.Unit == orvel::DiameterUnit::Inches ? QStringLiteral("in") : QStringLiteral("mm");
        // The signs are -1 or 1, and only -1 reads as "yes".
        case Flip: return o.Card.FlipSign == -1 ? QStringLiteral("yes") : QStringLiteral("no");
        case Mirror: return o.Card.MirrorSign == -1 ? QStringLiteral("yes") : QStringLiteral("no");
        case Grid:
            return o.Card.Grid == orvel::GridSize::Millimetre ? QStringLiteral("1 mm") : QStringLiteral("1/25 in");
        case SiteLat: return QString::fromStdString(orvel::PlainDecimalText(o.Site.Latitude));
        case SiteLong: return QString::fromStdString(orvel::PlainDecimalText(o.Site.Longitude));
        case B0: return Fixed(s.B0, 2);
        case L0: return Fixed(s.L0, 2);
        case P: return Fixed(s.P, 2);
        case Rotation: return s.CRNumber;
        // Minutes are whole and seconds have one decimal: 31 and 59.34 give 31' 59.3".
        case SunDiameter: return QStringLiteral("%1' %2\"").arg(s.DiamMinutes).arg(Fixed(s.DiamSeconds, 1));
        case Source: return QString::fromLatin1(SourceName(s.Source));
        case Card:
            switch (orvel::CardKindOf(o)) {
                case orvel::CardKind::Measured: return QStringLiteral("measured");
                case orvel::CardKind::Spotless: return QStringLiteral("spotless: no spot on the disk");
                // Reads o.Counted without asking whether it is there, so CardKindOf has to answer
                // Counted only for a record that holds the counts.
                case orvel::CardKind::Counted:
                    return QStringLiteral("counted, not measured: north %1 groups, %2 spots; south %3, %4")
                        .arg(o.Counted->North.Groups)
                        .arg(o.Counted->North.Spots)
                        .arg(o.Counted->South.Groups)
                        .arg(o.Counted->South.Spots);
            }
    }
    return {};
}

bool THeaderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!shown_ || !index.isValid() || role != Qt::EditRole) return false;
    // A full copy of the record, since the request carries the whole observation and shown_ has to
    // stay as the log has it in case the edit is refused.
    orvel::Observation o = shown_->Record;
    const std::string text = Trimmed(value);
    switch (index.row()) {
        case Date: {
            // The %c is there to catch anything after the day: it makes the count 4 instead of 3.
            // The length of 10 asks for the zeros, as "2024-3-5" fills all three fields with 8
            // characters. The month is tested before MonthLength is called with it, and the day is
            // held to that month's length, so 2023-02-29 is refused and 2024-02-29 taken.
            int y = 0, m = 0, d = 0;
            char tail = 0;
            if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 || text.size() != 10 || y < 1 ||
                m < 1 || m > 12 || d < 1 || d > orvel::MonthLength(y, m))
                return Request(o, QStringLiteral("A date is written as 2024-03-05."));
            o.Instant.UTYear = y;
            o.Instant.UTMonth = m;
            o.Instant.UTDay = d;
            return Request(o);
        }
        case Time: {
            // Read as the date is: "10:30" fills only two fields and "9:30:00" is a character
            // short. Seconds stop at 59, so a leap second's 60 cannot be entered.
            int h = 0, m = 0, sec = 0;
            char tail = 0;
            if (std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &tail) != 3 || text.size() != 8 || h < 0 ||
                h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59)
                return Request(o, QStringLiteral("A time is written as 10:30:00, in UT."));
            o.Instant.UTHour = h;
            o.Instant.UTMinute = m;
            o.Instant.UTSecond = sec;
            return Request(o);
        }
        case Observer: o.Observer = text; return Request(o);
        case Seeing: {
            // The reason for a refusal comes from the entry rules. A text read without a problem
            // may still give no value, and assigning it then clears the seeing.
            const orvel::TypedField<char> f = orvel::SeeingFromText(text);
            if (!f.Read()) return Request(o, QString::fromStdString(f.Problem));
            o.Seeing = f.Value;
            return Request(o);
        }
        case PersonalFactor:
            // Empty takes the factor away, which is not the same as a factor of 0: zero and
            // negative numbers are refused.
            if (text.empty()) o.PersonalFactor.reset();
            else if (const auto k = orvel::ReadNumericText(text); k && *k > 0) o.PersonalFactor = *k;
            else return Request(o, QStringLiteral("The personal factor k is a number above 0, such as 0.6."));
            return Request(o);
        // Taken from the value itself and not from the trimmed text, so blanks at either end of
        // the notes are kept.
        case Notes: o.Notes = value.toString().toStdString(); return Request(o);
        case Diameter:
            // The text is read in the card's present unit and comes back in mm, which is how the
            // diameter is held.
            if (const auto mm = orvel::AcceptDiskDiameter(text, o.Card.Unit)) o.Card.DiskDiameter = *mm;
            else return Request(o, QStringLiteral("The disk diameter is a number above 0, in the card's unit."));
            return Request(o);
        case Unit: {
            // The same number of the new unit.
            const std::string shown = DiameterText(o.Card).toStdString();
            if (text == "mm") o.Card.Unit = orvel::DiameterUnit::Millimetres;
            else if (text == "in") o.Card.Unit = orvel::DiameterUnit::Inches;
            else return Request(o, QStringLiteral("The unit is mm or in."));
            // The number was written out before the unit changed and is now read in the new one. A
            // card of 6 in switched to mm becomes a card of 6 mm: the number stays and the size
            // changes. Writing it out after the switch would convert it instead.
            const auto mm = orvel::AcceptDiskDiameter(shown, o.Card.Unit);
            if (!mm) return Request(o, QStringLiteral("The diameter does not fit the new unit."));
            o.Card.DiskDiameter = *mm;
            return Request(o);
        }
        case Flip:
        case Mirror: {
            // Both rows are read alike and differ only in the field that takes the sign. The 0
            // does not reach the card, as a text other than yes or no returns first.
            int sign = 0;
            if (text == "yes") sign = -1;
            else if (text == "no") sign = 1;
            else return Request(o, QStringLiteral("Flip and Mirror are yes or no."));
            (index.row() == Flip ? o.Card.FlipSign : o.Card.MirrorSign) = sign;
            return Request(o);
        }
        case Grid:
            if (text == "1 mm") o.Card.Grid = orvel::GridSize::Millimetre;
            else if (text == "1/25 in") o.Card.Grid = orvel::GridSize::TwentyFifthInch;
            else return Request(o, QStringLiteral("The grid is 1 mm or 1/25 in."));
            return Request(o);
        // The limits are applied by the entry rules; the messages here and for the longitude only
        // repeat them and have to be kept in step.
        case SiteLat:
            if (const auto v = orvel::AcceptObserverLatitude(text)) o.Site.Latitude = *v;
            else return Request(o, QStringLiteral("The site's latitude is from -90 to 90 degrees."));
            return Request(o);
        case SiteLong:
            if (const auto v = orvel::AcceptObserverLongitude(text)) o.Site.Longitude = *v;
            else return Request(o, QStringLiteral("The site's longitude is from -180 to 360 degrees east."));
            return Request(o);
    }
    // The rows of computed figures end here, with nothing emitted.
    return false;
}

// ---- The groups ----------------------------------------------------------------

int TGroupsModel::GroupRows() const { return shown_ ? static_cast<int>(shown_->Record.Groups.size()) : 0; }

// The card's own groups come first and the expected ones after them. So a row from GroupRows() on
// belongs to shownExpected_, at the row less GroupRows(): with 3 groups, row 4 is the second
// expected group.
int TGroupsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !shown_ ? 0 : GroupRows() + static_cast<int>(shownExpected_.size());
}

// Does the work of the base's SetObservation, with expected_ set before Rebuild, which filters it.
// The NOAA offers are not touched and go by row, so SetNoaaOffers has to be called again when the
// groups change.
void TGroupsModel::SetObservation(const std::optional<orvel::LoggedObservation>& o,
                                  std::vector<orvel::ExpectedGroup> expected) {
    beginResetModel();
    shown_ = o;
    expected_ = std::move(expected);
    Rebuild();
    endResetModel();
}

// An expected group is not in the record, so its row is a grey italic preview. It answers the
// roles listed here and leaves the others, editing among them, empty.
QVariant TGroupsModel::ExpectedData(const orvel::ExpectedGroup& e, int column, int role) const {
    switch (role) {
        case Qt::ForegroundRole: return QColor(120, 130, 150);
        case Qt::FontRole: {
            QFont f;
            f.setItalic(true);
            return f;
        }
        case Qt::ToolTipRole:
            return QStringLiteral("Group %1 of the card before, where the rotation carries it by this card's time: a "
                                  "spot recorded near it joins it, with its number, NOAA number and classes")
                .arg(e.Number);
        case Qt::TextAlignmentRole:
            // These columns hold text, and an empty answer leaves them to the view's own
            // alignment.
            if (column == Zurich || column == McIntosh || column == Location || column == Check) return {};
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::DisplayRole: break;
        default: return {};
    }
    switch (column) {
        case Number: return e.Number;
        // Both arms have to be a QVariant for the conditional to have one type; a missing number
        // is an empty text and not 0.
        case Noaa: return e.NoaaRegion ? QVariant(*e.NoaaRegion) : QVariant(QString());
        case Zurich: return e.Zurich ? QString(QChar(*e.Zurich)) : QString();
        case McIntosh: return QString::fromStdString(e.McIntosh);
        case Check: return QStringLiteral("expected");
        case Location: return QString::fromStdString(orvel::NoaaLocation(e.At.Latitude, e.At.Cmd));
        case Latitude: return Fixed(e.At.Latitude, 1);
        case Cmd: return Fixed(e.At.Cmd, 1);
        case Carrington: return Fixed(e.At.CarringtonLong, 1);
    }
    // Spots, hemisphere, area and extents stay blank, since nothing has been measured for this
    // group on this card.
    return {};
}
int TGroupsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::ToolTipRole) {
        // Hints and names are two lists indexed by the same column number; a new column needs an
        // entry at the same place in both.
        static const char* const hints[] = {
            "The observer's group number",
            "NOAA's active region number",
            "Zurich class, A to J",
            "McIntosh class",
            "What the measurements say against the group's classes; the classes are left as given",
            "Spots counted; empty when edited, the spots measured",
            "Hemisphere: from the spots, or N or S by hand for a group with none measured",
            "Spots measured",
            "Latitude and central meridian distance, as NOAA writes them",
            "Latitude, degrees, the spots' mean weighted by area",
            "Central meridian distance, degrees, negative to the east",
            "Carrington longitude, degrees",
            "Area, millionths of the hemisphere",
            "Extent in longitude, degrees",
            "Extent in latitude, degrees",
        };
        return QString::fromLatin1(hints[section]);
    }
    if (role != Qt::DisplayRole) return {};
    static const char* const names[] = {"Group", "NOAA", "Zurich", "McIntosh", "Check", "Spots",  "Hem.",   "Meas.",
                                        "Location", "Lat.", "CMD", "Carr.", "Area", "Ext. L", "Ext. B"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags TGroupsModel::flags(const QModelIndex& index) const {
    // Neither selectable nor editable, as there is no group in the record behind the row.
    if (index.isValid() && index.row() >= GroupRows()) return Qt::ItemIsEnabled;
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Check stands among the columns before FirstFigureColumn but is worked out from the
    // measurements, so it is left out by name.
    if (index.isValid() && index.column() < FirstFigureColumn && index.column() != Check) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TGroupsModel::data(const QModelIndex& index, int role) const {
    // The answer is sought in steps: expected rows, then the class columns with their flags and
    // suggestions, then a NOAA offer, and last the plain value. A `break` in the earlier switches
    // passes the role on to the later steps, while `return {}` ends it.
    if (!shown_ || !index.isValid() || index.row() >= rowCount()) return {};
    if (index.row() >= GroupRows())
        return ExpectedData(shownExpected_[static_cast<std::size_t>(index.row() - GroupRows())], index.column(), role);
    const std::size_t i = static_cast<std::size_t>(index.row());
    const orvel::Group& g = shown_->Record.Groups[i];
    const orvel::GroupFigures& f = shown_->Figures.Groups[i];
    const ClassNotes& notes = notes_[i];
    const int column = index.column();
    if (column == Zurich || column == McIntosh || column == Check) {
        // Check shows the short reasons in its cell and is coloured by them; the two class columns
        // are coloured by their own full reasons.
        const std::vector<QString>& flagged = column == Zurich     ? notes.ZurichFlags
                                              : column == McIntosh ? notes.McIntoshFlags
                                                                   : notes.Short;
        const std::vector<QString>& suggested = column == Zurich ? notes.ZurichSuggested : notes.McIntoshSuggested;
        const bool isFlagged = !flagged.empty();
        // A flag goes before a suggestion, so a cell has one or the other. Check has no
        // suggestions of its own, and what `suggested` refers to there is not used.
        const bool isSuggested = column != Check && !isFlagged && !suggested.empty();
        // For Check the tooltip joins the full reasons of both classes. A reason found in both
        // lists would stand twice, so duplicates are removed below.
        std::vector<QString> full = column == Check ? notes.ZurichFlags : flagged;
        if (column == Check) full.insert(full.end(), notes.McIntoshFlags.begin(), notes.McIntoshFlags.end());
        switch (role) {
            case Qt::DisplayRole:
                // Given for showing only. An editor asks with EditRole, passes on to the group's
                // own class and opens empty, so closing it does not store a suggestion nobody
                // chose.
                if (isSuggested) return SuggestionText(suggested);
                if (column == Check) return QStringList(notes.Short.begin(), notes.Short.end()).join(QStringLiteral("; "));
                break;
            case Qt::ToolTipRole:
                if (isFlagged) {
                    QStringList lines(full.begin(), full.end());
                    lines.removeDuplicates();
                    return lines.join('\n') + (column == Check ? QString() : QStringLiteral("\nThe class is left as given."));
                }
                if (isSuggested) {
                    return QStringLiteral("No class given; the measurements allow ") +
                           QStringList(suggested.begin(), suggested.end()).join(QStringLiteral(", "));
                }
                return {};
            case Qt::ForegroundRole:
                if (isFlagged) return QColor(150, 0, 0);
                if (isSuggested) return QColor(128, 128, 128);
                return {};
            case Qt::BackgroundRole:
                if (isFlagged) return QColor(255, 224, 178);
                return {};
            case Qt::FontRole:
                if (isSuggested) {
                    QFont f;
                    f.setItalic(true);
                    return f;
                }
                return {};
            case Qt::DecorationRole:
                if (isFlagged && column != Check) return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
                return {};
            default: break;
        }
        // Check has no value of its own to edit or align; the class columns go on to the plain
        // values below.
        if (column == Check) return {};
    }
    // The offers arrive separately from the observation, so the list may be shorter than the
    // groups, and an entry may be empty; the cell then shows just the group's number.
    if (column == Noaa && i < offers_.size() && offers_[i]) {
        const NoaaOffer& offer = *offers_[i];
        // An offer is shown in the cell only while the group has no number. A group with a number
        // keeps it there, and the tooltip says whether the offer differs: with 3590 given and 3591
        // offered, the cell reads 3590.
        const bool offered = !g.NoaaRegion;
        switch (role) {
            case Qt::DisplayRole:
                if (offered) return offer.Region;
                break;
            case Qt::ToolTipRole:
                if (offered) return offer.Why + QStringLiteral("; Edit > Take NOAA Numbers (Ctrl+Shift+N) stores it");
                if (*g.NoaaRegion != offer.Region) return offer.Why + QStringLiteral("; the group's number is left as given");
                return offer.Why;
            case Qt::ForegroundRole:
                // Grey italics tell an offer from a stored number. As with the suggested classes,
                // the editor does not get the offer.
                if (offered) return QColor(128, 128, 128);
                return {};
            case Qt::FontRole:
                if (offered) {
                    QFont f;
                    f.setItalic(true);
                    return f;
                }
                return {};
            default: break;
        }
    }
    // Check needs no mention among the text columns, as it has already returned.
    if (role == Qt::TextAlignmentRole && index.column() != Zurich && index.column() != McIntosh &&
        index.column() != Location && index.column() != Hemisphere)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    const bool edit = role == Qt::EditRole;
    if (role != Qt::DisplayRole && !edit) return {};
    switch (index.column()) {
        case Number: return g.Number;
        case Noaa: return g.NoaaRegion ? QVariant(*g.NoaaRegion) : QVariant(QString());
        case Zurich: return g.Zurich ? QString(QChar(*g.Zurich)) : QString();
        case McIntosh: return QString::fromStdString(g.McIntosh);
        // Shown as counted; edited as the count given, empty for the measured spots.
        case Spots: return edit ? (g.CountedSpots ? QVariant(*g.CountedSpots) : QVariant(QString())) : QVariant(f.Spots);
        // Shows the hemisphere the figures give but edits the one set by hand, so the editor may
        // open empty on a cell that reads N.
        case Hemisphere: return edit ? HemisphereText(g.HandHemisphere) : HemisphereText(f.Hemisphere);
        case Measured: return f.MeasuredSpots;
        case Location:
            // The location needs both numbers; with either missing the cell stays blank.
            return f.Latitude && f.Cmd ? QString::fromStdString(orvel::NoaaLocation(*f.Latitude, *f.Cmd)) : QString();
        case Latitude: return Fixed(f.Latitude, 1);
        case Cmd: return Fixed(f.Cmd, 1);
        case Carrington: return Fixed(f.CarringtonLong, 1);
        case Area: return Fixed(f.Area, 0);
        case LongExtent: return Fixed(f.LongExtent, 1);
        case LatExtent: return Fixed(f.LatExtent, 1);
    }
    return {};
}

// Offer i belongs to group row i. Only the NOAA column is announced as changed, without a reset,
// so the selection and an open editor elsewhere stay. With no rows there is no last index to name,
// hence the test.
void TGroupsModel::SetNoaaOffers(std::vector<std::optional<NoaaOffer>> offers) {
    offers_ = std::move(offers);
    if (rowCount() > 0) emit dataChanged(index(0, Noaa), index(rowCount() - 1, Noaa));
}

void TGroupsModel::Rebuild() {
    // Cleared before the test for an observation, so that an emptied table keeps nothing of the
    // last card. expected_ keeps its whole list and is filtered anew each time: with 1, 2 and 3
    // expected and a group 2 on the card, 1 and 3 are shown.
    notes_.clear();
    shownExpected_.clear();
    if (!shown_) return;
    const auto& groups = shown_->Record.Groups;
    // The expected groups the card does not hold yet.
    for (const orvel::ExpectedGroup& e : expected_)
        if (std::none_of(groups.begin(), groups.end(), [&](const orvel::Group& g) { return g.Number == e.Number; }))
            shownExpected_.push_back(e);
    // One entry for each group, as data() reads notes_[i] for each group's row. A group without
    // figures to go with it keeps empty notes.
    notes_.resize(groups.size());
    for (std::size_t i = 0; i < groups.size() && i < shown_->Figures.Groups.size(); ++i) {
        const orvel::Group& g = groups[i];
        // The class checks work on the group's figures together with those of its spots, both
        // found by the same group index.
        const orvel::GroupMeasures m = orvel::MeasuresOf(shown_->Figures.Groups[i], shown_->Figures.Spots[i]);
        const orvel::GroupClassNotes core = orvel::ClassNotesOf(g, m);
        ClassNotes& n = notes_[i];
        // The core's plain strings are turned into Qt's once here, because data() is asked for
        // them again and again while the table is painted.
        for (const std::string& r : core.ZurichFlags) n.ZurichFlags.push_back(QString::fromStdString(r));
        for (const std::string& r : core.McIntoshFlags) n.McIntoshFlags.push_back(QString::fromStdString(r));
        for (const orvel::ClassRule rule : core.Rules) n.Short.push_back(ShortReason(rule));
        for (const char c : core.ZurichAllowed) n.ZurichSuggested.push_back(QString(QChar(c)));
        for (const std::string& c : core.McIntoshAllowed) n.McIntoshSuggested.push_back(QString::fromStdString(c));
    }
}

bool TGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // An expected row has no group to edit, and its row number would run past the end of o.Groups.
    if (!shown_ || !index.isValid() || role != Qt::EditRole || index.row() >= GroupRows()) return false;
    orvel::Observation o = shown_->Record;
    orvel::Group& g = o.Groups[static_cast<std::size_t>(index.row())];
    const std::string text = Trimmed(value);
    switch (index.column()) {
        case Number:
            // The number is checked only as a number here; whether another group already has it is
            // not asked.
            if (const auto n = WholeNumber(text, 1, 999999)) g.Number = *n;
            else return Request(o, QStringLiteral("A group number is a whole number from 1."));
            return Request(o);
        case Noaa: {
            // As with the seeing, a text read without a problem may give no value, and the group's
            // number is then taken away.
            const orvel::TypedField<int> f = orvel::NoaaRegionFromText(text);
            if (!f.Read()) return Request(o, QString::fromStdString(f.Problem));
            g.NoaaRegion = f.Value;
            return Request(o);
        }
        case Zurich: {
            const orvel::TypedField<char> f = orvel::ZurichFromText(text);
            if (!f.Read()) return Request(o, QString::fromStdString(f.Problem));
            g.Zurich = f.Value;
            return Request(o);  // the log refuses a letter that is no class
        }
        // The class is a plain string in the record, so having none is held as an empty text and
        // not as an empty optional, unlike the Zurich class.
        case McIntosh: g.McIntosh = orvel::McIntoshFromText(text).Value.value_or(""); return Request(o);
        case Spots: {
            const orvel::TypedField<int> f = orvel::CountedSpotsFromText(text);
            if (!f.Read()) return Request(o, QString::fromStdString(f.Problem));
            // Without a value the group goes back to the count of its measured spots.
            g.CountedSpots = f.Value;
            return Request(o);
        }
        case Hemisphere:
            // Empty takes the hand-set hemisphere away and leaves it to the measured spots. Small
            // letters are taken as well as capitals.
            if (text.empty()) g.HandHemisphere.reset();
            else if (text == "N" || text == "n") g.HandHemisphere = orvel::Hemisphere::North;
            else if (text == "S" || text == "s") g.HandHemisphere = orvel::Hemisphere::South;
            else return Request(o, QStringLiteral("The hemisphere is N or S; a measured spot tells it by itself."));
            return Request(o);
    }
    return false;
}

// ---- The spots -------------------------------------------------------------------

void TSpotsModel::Rebuild() {
    // Lays the spots of all groups out as one run of rows, each remembering its group and its
    // place there. Groups with 2 and 1 spots give (0,0), (0,1) and (1,0). A group without spots
    // has no row. The places are good only for the observation they were made from.
    places_.clear();
    if (!shown_) return;
    const auto& groups = shown_->Record.Groups;
    for (std::size_t gi = 0; gi < groups.size(); ++gi)
        for (std::size_t si = 0; si < groups[gi].Spots.size(); ++si) places_.push_back({gi, si});
}

// The row for typing the next spot counts only while entry is open; it has no place in places_.
int TSpotsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(places_.size()) + (entryOpen_ ? 1 : 0);
}

void TSpotsModel::SetObservation(const std::optional<orvel::LoggedObservation>& o, bool entryOpen, int entryGroup) {
    beginResetModel();
    shown_ = o;
    // Only whether entry is open and its group are set here. The texts typed so far stay through
    // the reset, until ClearEntry empties them.
    entryOpen_ = entryOpen;
    entryGroup_ = entryGroup;
    Rebuild();
    endResetModel();
}

// Without a reset, which would close the cell being typed into.
void TSpotsModel::SetEntryGroup(int group) {
    entryGroup_ = group;
    if (entryOpen_) emit dataChanged(index(EntryRow(), 0), index(EntryRow(), ColumnCount - 1));
}

// The group is kept, so the next spot goes into the same one. The whole row is announced, because
// the typing hint in another column comes back once all three cells are empty.
void TSpotsModel::ClearEntry() {
    entryX_.clear();
    entryY_.clear();
    entrySquares_.clear();
    if (entryOpen_) emit dataChanged(index(EntryRow(), 0), index(EntryRow(), ColumnCount - 1));
}

// Takes one cell of the entry row. Nothing goes to the log until the squares are given, which
// completes the spot. True means the cell took the text; it does not mean a spot was sent. An
// empty group number is not let through as the other empty cells are, since each spot needs a
// group.
bool TSpotsModel::SetEntryData(int column, const std::string& text) {
    // An editor left empty (the window losing the focus closes it) clears
    // its cell and asks nothing.
    if (text.empty() && (column == X || column == Y || column == Squares)) {
        (column == X ? entryX_ : column == Y ? entryY_ : entrySquares_).clear();
        emit dataChanged(index(EntryRow(), column), index(EntryRow(), column));
        return true;
    }
    switch (column) {
        case Group: {
            const auto n = WholeNumber(text, 1, 999999);
            if (!n) {
                emit EditRefused(QStringLiteral("A group number is a whole number from 1."));
                return false;
            }
            SetEntryGroup(*n);  // the next spots go there
            return true;
        }
        case X:
        case Y:
            // The text is checked here but kept as typed, so the cell does not rewrite the user's
            // number; it is read again when the squares come in.
            if (!orvel::AcceptSpotCoordinate(text)) {
                emit EditRefused(QStringLiteral("x and y are numbers of mm from the disk centre."));
                return false;
            }
            (column == X ? entryX_ : entryY_) = QString::fromStdString(text);
            emit dataChanged(index(EntryRow(), column), index(EntryRow(), column));
            return true;
        case Squares: {
            const auto squares = orvel::AcceptSpotSquares(text);
            if (!squares) {
                emit EditRefused(QStringLiteral("The squares counted are a number, 0 or more."));
                return false;
            }
            // Stored before x and y are looked at, so a count typed too early is not lost.
            entrySquares_ = QString::fromStdString(text);
            emit dataChanged(index(EntryRow(), column), index(EntryRow(), column));
            const auto x = orvel::AcceptSpotCoordinate(entryX_.toStdString());
            const auto y = orvel::AcceptSpotCoordinate(entryY_.toStdString());
            // A text that got into x or y has already passed the same check, so what fails here is
            // a cell still empty. The squares are kept, hence true, but filling x and y later
            // sends nothing: the squares have to be entered once more.
            if (!x || !y) {
                emit EditRefused(QStringLiteral("x and y first, then the squares."));
                return true;
            }
            // The signal carries x, y and squares, without the group. The cells are not emptied
            // here; that is left to ClearEntry.
            emit SpotEntered({*x, *y, *squares});
            return true;
        }
    }
    return false;
}
int TSpotsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TSpotsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    // Indexed by column number, so the order has to follow the column enumerators.
    static const char* const names[] = {"Group", "x (mm)", "y (mm)", "Squares", "Lat.",
                                        "Long.", "CMD",    "Quad.",  "Rho",     "Area"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags TSpotsModel::flags(const QModelIndex& index) const {
    if (index.isValid() && index.row() == EntryRow()) {
        // The columns up to Squares are typed into; the rest are figures that do not exist before
        // the spot is recorded, and cannot be selected.
        if (index.column() <= Squares) return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
        return Qt::ItemIsEnabled;
    }
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < FirstFigureColumn) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TSpotsModel::data(const QModelIndex& index, int role) const {
    if (!shown_ || !index.isValid() || index.row() >= rowCount()) return {};
    // The entry row is answered apart and first, since it has no spot in the record and PlaceOf
    // has nothing to give for it.
    if (index.row() == EntryRow()) {
        // The typing hint is shown only while all three cells are empty, and goes with the first
        // number.
        const bool empty = entryX_.isEmpty() && entryY_.isEmpty() && entrySquares_.isEmpty();
        switch (role) {
            case Qt::ToolTipRole:
                return QStringLiteral("The next spot, into group %1: x, Tab, y, Tab, squares, Enter. Ctrl+G starts a "
                                      "new group; a spot near a group expected from the card before joins it.")
                    .arg(entryGroup_);
            // The columns after Squares carry only the hint, so they are grey and italic, while
            // the typed numbers keep the usual look.
            case Qt::ForegroundRole: return index.column() > Squares ? QVariant(QColor(128, 128, 128)) : QVariant();
            case Qt::FontRole:
                if (index.column() > Squares) {
                    QFont f;
                    f.setItalic(true);
                    return f;
                }
                return {};
            case Qt::TextAlignmentRole:
                return index.column() > Squares ? QVariant() : QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            case Qt::DisplayRole:
            case Qt::EditRole: break;
            default: return {};
        }
        switch (index.column()) {
            case Group: return entryGroup_;
            case X: return entryX_;
            case Y: return entryY_;
            case Squares: return entrySquares_;
            case Latitude:
                // Given for showing only, so the hint is not taken for a value.
                return role == Qt::DisplayRole && empty ? QStringLiteral("x Tab y Tab squares Enter")
                                                        : QVariant();
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole && index.column() != Quadrant)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const Place at = PlaceOf(index.row());
    const orvel::LoggedSpot& spot = shown_->Record.Groups[at.GroupIndex].Spots[at.SpotIndex];
    // The figures are nested as the record is, by group and then by spot, and the same two indexes
    // have to fit both.
    const orvel::SpotFigures& f = shown_->Figures.Spots[at.GroupIndex][at.SpotIndex];
    // There is no position for a spot that lies outside the disk. Latitude then says so, and
    // longitude and rho stay blank.
    const auto& pos = f.Reduced.Position;
    switch (index.column()) {
        case Group: return shown_->Record.Groups[at.GroupIndex].Number;
        case X: return QString::fromStdString(orvel::PlainDecimalText(spot.Measure.X));
        case Y: return QString::fromStdString(orvel::PlainDecimalText(spot.Measure.Y));
        case Squares: return QString::fromStdString(orvel::PlainDecimalText(spot.Measure.Squares));
        case Latitude: return pos ? Fixed(pos->SpotLat, 1) : QStringLiteral("off the disk");
        case Longitude: return pos ? Fixed(pos->SpotLong, 1) : QString();
        case Cmd: return Fixed(f.Cmd, 1);
        case Quadrant: return f.Quadrant ? QString::fromLatin1(orvel::QuadrantName(*f.Quadrant)) : QString();
        case Rho: return pos ? Fixed(pos->SpotRho, 1) : QString();
        case Area: return Fixed(f.Reduced.Area, 0);
    }
    return {};
}

bool TSpotsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!shown_ || !index.isValid() || role != Qt::EditRole || index.row() >= rowCount()) return false;
    // Handled before a place is looked up; its checks emit their own refusals, as there is no
    // edited observation to send.
    if (index.row() == EntryRow()) return SetEntryData(index.column(), Trimmed(value));
    orvel::Observation o = shown_->Record;
    const Place at = PlaceOf(index.row());
    orvel::LoggedSpot& spot = o.Groups[at.GroupIndex].Spots[at.SpotIndex];
    const std::string text = Trimmed(value);
    switch (index.column()) {
        case Group: {
            // The spot moves to that group, which is made when there is none.
            const auto n = WholeNumber(text, 1, 999999);
            if (!n) return Request(o, QStringLiteral("A group number is a whole number from 1."));
            // The same number is no change, so nothing is sent and nothing is reported.
            if (*n == o.Groups[at.GroupIndex].Number) return false;
            // A copy, because `spot` refers into the vector that the erase below shifts; after it
            // the reference would name the next spot or none.
            const orvel::LoggedSpot moved = spot;
            // The group the spot leaves stays in the request even when this was its last spot.
            o.Groups[at.GroupIndex].Spots.erase(o.Groups[at.GroupIndex].Spots.begin() +
                                                static_cast<std::ptrdiff_t>(at.SpotIndex));
            auto target = std::find_if(o.Groups.begin(), o.Groups.end(), [&](const orvel::Group& g) { return g.Number == *n; });
            if (target == o.Groups.end()) {
                orvel::Group added;
                added.Number = *n;
                // Adding a group may move the whole vector, so the iterator that insert returns is
                // used from here on. Typing 4 where there is no group 4 puts a new one at the end,
                // with only its number set.
                target = o.Groups.insert(o.Groups.end(), added);
            }
            target->Spots.push_back(moved);
            return Request(o);
        }
        case X:
        case Y:
            // The same check as in the entry row, but here the number itself goes into the record,
            // and data() writes it out anew.
            if (const auto v = orvel::AcceptSpotCoordinate(text)) (index.column() == X ? spot.Measure.X : spot.Measure.Y) = *v;
            else return Request(o, QStringLiteral("x and y are numbers of mm from the disk centre."));
            return Request(o);
        case Squares:
            if (const auto v = orvel::AcceptSpotSquares(text)) spot.Measure.Squares = *v;
            else return Request(o, QStringLiteral("The squares counted are a number, 0 or more."));
            return Request(o);
    }
    // Columns of computed figures end here; they follow from x, y and squares and come back with
    // the next observation.
    return false;
}
