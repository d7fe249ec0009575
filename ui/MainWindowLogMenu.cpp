// The Log menu: a spot recorded into the observation at the pickers' UT, a
// new group started, and the log window opened.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "almanac/AlmanacDataFile.h"
#include "ephemeris/DataFile.h"
#include "foundation/AtomicFile.h"
#include "cards/CardRequest.h"
#include "log/RegionSummaryFolder.h"
#include "science/NoaaRegions.h"
#include "ui/CardPreview.h"
#include "ui/ImageWindow.h"
#include "ui/LogWindow.h"
#include "ui/SeriesWindow.h"
#include "ui/MainWindow.h"
#include "science/ExpectedGroups.h"
#include "ui/ObservingLog.h"
#include "ui/ProfileDialog.h"
#include "ui/WholeCardDialog.h"

void TOrvelForm::CreateLogMenu() {
    Log = new TObservingLog(Session_.Years(), this);

    // Before Help, as a menu of the main window's own making.
    Log1 = MainMenu1->addMenu("&Log");
    Log1->setObjectName("Log1");
    Log1->menuAction()->setObjectName("Log1");
    const auto item = [this](const char* name, const char* caption, QKeySequence key, void (TOrvelForm::*handler)()) {
        QAction* a = Log1->addAction(caption);
        a->setObjectName(name);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    RecordSpot = item("RecordSpot", "&Record Spot", QKeySequence(Qt::CTRL | Qt::Key_R), &TOrvelForm::RecordSpotClick);
    NewGroup = item("NewGroup", "&New Group", QKeySequence(Qt::CTRL | Qt::Key_G), &TOrvelForm::NewGroupClick);
    RecordSpotless = item("RecordSpotless", "Record Spot&less Day...", QKeySequence(),
                          &TOrvelForm::RecordSpotlessClick);
    RecordCounted = item("RecordCounted", "Record Coun&ted Card...", QKeySequence(), &TOrvelForm::RecordCountedClick);
    N6 = Log1->addSeparator();
    N6->setObjectName("N6");
    ObservationLog = item("ObservationLog", "Observation &Log...", QKeySequence(Qt::CTRL | Qt::Key_L),
                          &TOrvelForm::ObservationLogClick);
    PrintCard = item("PrintCard", "Print &Card...", QKeySequence(), &TOrvelForm::PrintCardClick);
    LongSeries = item("LongSeries", "Long &Series...", QKeySequence(), &TOrvelForm::LongSeriesClick);
    MeasureImage = item("MeasureImage", "Measure &Image...", QKeySequence(), &TOrvelForm::MeasureImageClick);
    ObserverProfile = item("ObserverProfile", "Observer &Profile...", QKeySequence(),
                           &TOrvelForm::ObserverProfileClick);
    OpenSectionLog = item("SectionLog", "Section Lo&g...", QKeySequence(), &TOrvelForm::SectionLogClick);
    // Items that work on a card of the log are inserted before this mark.
    LogPlace = Log1->addSeparator();
    LogPlace->setObjectName("LogPlace");
    // Which group Record Spot adds to, as it stands when the menu opens.
    CurrentGroupItem = Log1->addAction(QString());
    CurrentGroupItem->setObjectName("CurrentGroupItem");
    CurrentGroupItem->setEnabled(false);
    connect(Log1, &QMenu::aboutToShow, this, &TOrvelForm::ShowCurrentGroup);
}

orvel::Observation TOrvelForm::CardAtPickers() const {
    orvel::Observation o = Session_.CardAtInstant();
    // What a new observation takes from the observer's profile.
    o.Observer = Profile.Observer;
    o.PersonalFactor = Profile.PersonalFactor;
    return o;
}

namespace {

// The highest group number of the observation stored at `t`; 0 when there
// is none (or the log cannot be read, which Record Spot then tells of).
int LastGroupAt(TObservingLog& log, const orvel::UTInstant& t) {
    int last = 0;
    if (auto found = log.FindAt(t); found && *found)
        for (const orvel::Group& g : (*found)->Record.Groups) last = std::max(last, g.Number);
    return last;
}

}  // namespace

int TOrvelForm::GroupAtPickers() {
    return Session_.GroupToRecord([this] { return LastGroupAt(*Log, Session_.Instant()); });
}

void TOrvelForm::ShowCurrentGroup() {
    const int group = GroupAtPickers();
    CurrentGroupItem->setText(
        QStringLiteral("Next spot: group %1 of %2").arg(group).arg(InstantCaption(Session_.CurrentGroupInstant())));
}

void TOrvelForm::RecordSpotClick() {
    OfferAlmanacDataFile(Session_.Instant().UTYear);
    orvel::Group group;
    group.Number = GroupAtPickers();
    const auto recorded = Log->RecordSpot(CardAtPickers(), group, Session_.Spot());
    if (!recorded) {
        TellOfLogError(this, QStringLiteral("The spot was not recorded."), recorded.Error());
        return;
    }
    ShowCurrentGroup();
    // Back on x, its text selected, for the next spot.
    XCoordBox->setFocus(Qt::OtherFocusReason);
    XCoordBox->selectAll();
}

void TOrvelForm::RecordSpotlessClick() { RecordWholeCard(false); }
void TOrvelForm::RecordCountedClick() { RecordWholeCard(true); }

void TOrvelForm::RecordWholeCard(bool counted) {
    OfferAlmanacDataFile(Session_.Instant().UTYear);
    orvel::Observation card = CardAtPickers();
    TWholeCardDialog dialog(counted ? TWholeCardDialog::Kind::Counted : TWholeCardDialog::Kind::Spotless,
                            InstantCaption(card.Instant), QString::fromStdString(card.Observer), this);
    if (dialog.exec() != QDialog::Accepted) return;
    card.Seeing = dialog.Seeing();
    if (counted) card.Counted = dialog.Counts();
    const auto added = Log->Add(card);
    if (!added)
        TellOfLogError(this, counted ? QStringLiteral("The counted card was not recorded.")
                                     : QStringLiteral("The spotless day was not recorded."),
                       added.Error());
}

void TOrvelForm::ReadProfile() {
    ProfilePath = orvel::ObserverProfilePath();
    const orvel::ProfileRead read = orvel::ReadObserverProfile(ProfilePath);
    Profile = read.Profile;
    ProfileProblem = read.What == orvel::ProfileRead::Status::Refused ? read.Problem : std::string();
    StartSite = Session_.Site();
    StartCard = Session_.Card();
}

// The site and card go back to the profile only when the user changed them
// here: a window started in another folder, and left as it started, does
// not overwrite the observer's own.
void TOrvelForm::WriteProfileAtClose() {
    const orvel::ObserverSite site = Session_.Site();
    const orvel::CardSetup card = Session_.Card();
    if (ProfilePath.empty() || !ProfileProblem.empty()) return;
    if (site == StartSite && card == StartCard) return;
    orvel::ObserverProfile p = Profile;
    p.Site = site;
    p.Card = card;
    // A failed write keeps the old file, as the settings do.
    static_cast<void>(orvel::WriteObserverProfile(ProfilePath, p));
}

void TOrvelForm::ObserverProfileClick() {
    const orvel::ObserverSite site = Session_.Site();
    const orvel::CardSetup card = Session_.Card();
    TProfileDialog dialog(Profile, site, card, QString::fromStdString(ProfilePath), this);
    if (!ProfileProblem.empty())
        dialog.ProblemLabel->setText(QStringLiteral("The profile on disk could not be read (%1); OK replaces it.")
                                         .arg(QString::fromStdString(ProfileProblem)));
    if (dialog.exec() != QDialog::Accepted) return;
    const auto edited = dialog.Edited();
    if (!edited) return;
    if (ProfilePath.empty()) return;
    const auto written = orvel::WriteObserverProfile(ProfilePath, *edited);
    if (!written) {
        TellOfLogError(this, QStringLiteral("The profile was not written."),
                       {orvel::LogErrorKind::Failed, ProfilePath + ": " + std::strerror(written.Error().Number)});
        return;
    }
    Profile = *edited;
    ProfileProblem.clear();
    StartSite = site;
    StartCard = card;
}

void TOrvelForm::SectionLogClick() {
    if (Profile.Section.empty()) {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Section Log"),
                        QStringLiteral("No section log is set."), QMessageBox::Ok, this);
        box.setObjectName("NoSectionLog");
        box.setInformativeText(QStringLiteral(
            "Give your section's shared log (a file, or postgresql://user@host/database) in Log > Observer Profile."));
        box.exec();
        return;
    }
    if (SectionLog && SectionLog->Address() != Profile.Section) {
        delete SectionLogWindow;
        SectionLogWindow = nullptr;
        delete SectionLog;
        SectionLog = nullptr;
    }
    if (!SectionLog) {
        SectionLog = new TObservingLog(Session_.Years(), Profile.Section, orvel::LogAccess::ReadOnly, this);
        SectionLogWindow = new TLogWindow(*SectionLog, this);
        SectionLogWindow->setObjectName("SectionLogWindow");
        SectionLogWindow->setWindowTitle(
            QStringLiteral("Section Log: %1 (read only)").arg(QString::fromStdString(orvel::LogName(Profile.Section))));
    }
    SectionLogWindow->Reload();
    SectionLogWindow->show();
    SectionLogWindow->raise();
    SectionLogWindow->activateWindow();
}

void TOrvelForm::NewGroupClick() {
    // A group with no spot recorded yet is not stored: starting another
    // keeps its number.
    // The number after the last; a card already numbered up to the largest
    // (from an imported drawing) keeps adding to that group.
    Session_.StartNewGroup(LastGroupAt(*Log, Session_.Instant()));
    ShowCurrentGroup();
}

void TOrvelForm::ObservationLogClick() {
    if (!LogWindow) {
        LogWindow = new TLogWindow(*Log, this);
        LogWindow->NewCardSource = [this] { return CardAtPickers(); };
    }
    LogWindow->Reload();
    LogWindow->show();
    LogWindow->raise();
    LogWindow->activateWindow();
}

// The card at the pickers' UT: the logged observation's, with its spots and
// counts, when there is one; else a blank card of the window's card to draw on.
void TOrvelForm::PrintCardClick() {
    const orvel::Observation card = CardAtPickers();
    const auto found = Log->FindAt(card.Instant);
    orvel::CardRequest request = found && *found ? orvel::ObservationCardRequest(**found)
                                                 : orvel::BlankCardRequest(card.Instant, card.Site, card.Card,
                                                                           card.Observer, Session_.Years());
    // A blank card shows the groups expected today, to draw over.
    if (!(found && *found))
        if (auto file = Log->File(); file)
            if (const auto before = orvel::CardBefore(**file, card.Instant))
                request.Expected =
                    orvel::ExpectedMarks(orvel::ExpectedGroups(*before, card.Instant, card.Card, Session_.Years()));
    // The day's NOAA regions where they will stand, from the summaries kept beside the log.
    if (auto file = Log->File()) {
        auto summary = orvel::SummaryNearest((*file)->Path(), request.Instant);
        if (summary && *summary) {
            request.Regions =
                orvel::NoaaCardRegions(**summary, request.Instant, request.Sun, request.Card, Session_.Years());
            request.RegionsNote = orvel::NoaaRegionsNote(**summary, request.Instant);
        }
    }
    auto* preview = new orvel::CardPreview(request, this);
    preview->setObjectName("CardPreview");
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->show();
}

void TOrvelForm::LongSeriesClick() { ShowSeriesWindow(this, Profile.Section, Profile.Observer); }

void TOrvelForm::MeasureImageClick() { ShowImageWindow(*Log, CardAtPickers(), this); }

bool TOrvelForm::OfferAlmanacDataFile(int year) {
    if (!Session_.AlmanacOfferDue(year)) return false;
    const std::string fileName = orvel::DataFileNameFor(year);

    QMessageBox offer(QMessageBox::Question, QStringLiteral("Observing log"),
                      QStringLiteral("Write the data file of %1 at almanac precision?").arg(year),
                      QMessageBox::Yes | QMessageBox::No, this);
    offer.setObjectName("AlmanacOffer");
    offer.setDefaultButton(QMessageBox::Yes);
    offer.setInformativeText(
        QStringLiteral("Orvel has no table of %1, so its figures come from Orvel's own formulas, whose L0 may be "
                       "off by nearly a tenth of a degree in this century and by more in others. A log keeps "
                       "Carrington longitudes for decades. The data file %2 is computed to the precision of a "
                       "printed almanac, as orvel-cli datafile writes it; the figures of the log and of the "
                       "window then come from it.")
            .arg(year)
            .arg(QString::fromStdString(fileName)));
    if (offer.exec() != QMessageBox::Yes) return false;

    const orvel::AlmanacDataFile file = orvel::AlmanacDataFileOf(year);
    const auto written = orvel::WriteFileAtomically(file.Name, file.Text);
    if (!written) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Observing log"),
                                    QStringLiteral("The data file %1 could not be written.")
                                        .arg(QString::fromStdString(fileName)),
                                    QMessageBox::Ok, this);
        box->setObjectName("AlmanacWriteFailed");
        box->setInformativeText(QString::fromLocal8Bit(std::strerror(written.Error().Number)) +
                                QStringLiteral(". The figures come from the formulas."));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
        return false;
    }
    Show(Session_.LoadYear(year));
    return true;
}
