// The main window: every input and readout and the menu, under the names
// the program has always used, as a view of the card's session: every
// figure and text comes from the session's reduction of the card.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <string>

#include "almanac/AlmanacRows.h"
#include "log/Observation.h"
#include "log/ObserverProfile.h"
#include "reduction/CardReduction.h"
#include "ui/state/CardSession.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class TDatePicker;
class TLogWindow;
class TObservingLog;
class TTimePicker;

class TOrvelForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TOrvelForm(QWidget* parent = nullptr);
    ~TOrvelForm() override;

    // ---- State ----------------------------------------------------------------
    // The card as a session without a window (ui/state/CardSession.h): the
    // inputs, the year tables and the year loaded, the reduction, the group
    // Record Spot adds to and the date style. The window shows it.
    orvel::CardSession& Session() { return Session_; }
    const orvel::CardSession& Session() const { return Session_; }

    // The window's own state.
    int SpotMarkerX = 0, SpotMarkerY = 0;  // pixels, centre of the spot dot last drawn
    int PoleLabelX = 0, PoleLabelY = 0;    // pixels, where the pole letter was last drawn

    // The observing log.
    TObservingLog* Log = nullptr;
    TLogWindow* LogWindow = nullptr;
    // Log > Section Log: the profile's section log, read only, in a log
    // window of its own; opened anew when the profile names another.
    TObservingLog* SectionLog = nullptr;
    TLogWindow* SectionLogWindow = nullptr;

    // The observer's profile (log/ObserverProfile.h): its code and k go to
    // each new observation; the window writes its site and card back at
    // close when the user changed them, and all of it from the dialog.
    orvel::ObserverProfile Profile;
    std::string ProfilePath;
    std::string ProfileProblem;  // why the file on disk could not be read, or empty

    // ---- Showing steps ---------------------------------------------------------
    // Each writes what the session's reduction holds into the window.
    void ShowSolarPosition();
    void ShowSolarParameters();
    void ShowSpotPosition();
    void ShowSpotArea();
    void DrawDisk();
    void DrawSpotMarker();

public slots:
    void FormCreate();
    void ObserverLatBoxChange();
    void ObserverLongBoxChange();
    void ExitClick();
    void DatePickerChange();
    void TimePickerChange();
    void XCoordBoxChange();
    void YCoordBoxChange();
    void SizeBoxChange();
    void DiamBoxChange();
    void FlipMenuClick();
    void MirrorMenuClick();
    void N100mmClick();
    void N125mmClick();
    void N150mmClick();
    void OthermmClick();
    void N4inClick();
    void N5inClick();
    void N6inClick();
    void OtherinClick();
    void N1sqmmClick();
    void N125sqinClick();
    void DateShortClick();
    void DateLongClick();
    void IncreaseDateWindow1Click();
    void DecreaseDateWindow1Click();
    void IncreaseTimeWindow1Click();
    void DecreaseTimeWindow1Click();
    void Help2Click();
    void AboutClick();
    void RecordSpotClick();
    void NewGroupClick();
    void ObservationLogClick();
    void MeasureImageClick();
    void PrintCardClick();
    void LongSeriesClick();
    void RecordSpotlessClick();
    void RecordCountedClick();
    void ObserverProfileClick();
    void SectionLogClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // ---- Controls, named as the program knows them; each has its name as its
    // objectName, by which the tests and the user's tools find it.
    QMenuBar* MainMenu1 = nullptr;
    QMenu *File1 = nullptr, *Orientaton1 = nullptr, *Diameter1 = nullptr, *SunspotSize1 = nullptr,
          *DateTime1 = nullptr, *Log1 = nullptr, *Help1 = nullptr;
    QAction *Exit = nullptr, *FlipMenu = nullptr, *MirrorMenu = nullptr;
    QAction *N100mm = nullptr, *N125mm = nullptr, *N150mm = nullptr, *Othermm = nullptr, *N1 = nullptr,
            *N4in = nullptr, *N5in = nullptr, *N6in = nullptr, *Otherin = nullptr;
    QAction *N1sqmm = nullptr, *N3 = nullptr, *N125sqin = nullptr;
    QAction *DateShort = nullptr, *DateLong = nullptr, *N4 = nullptr, *IncreaseDateWindow1 = nullptr,
            *DecreaseDateWindow1 = nullptr, *N5 = nullptr, *IncreaseTimeWindow1 = nullptr,
            *DecreaseTimeWindow1 = nullptr;
    QAction *Help2 = nullptr, *N2 = nullptr, *About = nullptr;
    // The observing log's menu. LogPlace is where the items that work on a
    // card of the log go, after the log window's item.
    QAction *RecordSpot = nullptr, *NewGroup = nullptr, *N6 = nullptr, *ObservationLog = nullptr,
            *PrintCard = nullptr, *LongSeries = nullptr, *MeasureImage = nullptr, *LogPlace = nullptr, *CurrentGroupItem = nullptr;
    // Whole cards of no groups at the pickers' UT, and the observer's profile.
    QAction *RecordSpotless = nullptr, *RecordCounted = nullptr, *ObserverProfile = nullptr;
    QAction* OpenSectionLog = nullptr;

    QFrame* TopPanel = nullptr;
    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr,
              *GroupBox5 = nullptr, *GroupBox6 = nullptr, *GroupBox7 = nullptr;
    TDatePicker* DatePicker = nullptr;
    TTimePicker* TimePicker = nullptr;
    QLabel* UTCaption = nullptr;
    QLabel *RACaption = nullptr, *DecCaption = nullptr, *AltCaption = nullptr, *AziCaption = nullptr;
    QLabel *RALabel = nullptr, *DecLabel = nullptr, *AltLabel = nullptr, *AziLabel = nullptr;
    QLabel *B0Caption = nullptr, *L0Caption = nullptr, *PCaption = nullptr, *DiamCaption = nullptr,
           *CRCaption = nullptr;
    QLabel *B0Label = nullptr, *L0Label = nullptr, *PLabel = nullptr, *DiamLabel = nullptr, *CRLabel = nullptr;
    QLabel *XCoordLabel = nullptr, *YCoordLabel = nullptr, *SizeCaption = nullptr, *SizeLabel = nullptr;
    QLineEdit *XCoordBox = nullptr, *YCoordBox = nullptr, *SizeBox = nullptr;
    QLabel *LatCaption = nullptr, *LongCaption = nullptr, *AreaCaption = nullptr;
    QLabel *LatLabel = nullptr, *LongLabel = nullptr, *AreaLabel = nullptr;
    QLabel *ObsLatLabel = nullptr, *ObsLongLabel = nullptr, *DiskDiam2Label = nullptr, *DiskDiamLabel = nullptr;
    QLineEdit *ObserverLatBox = nullptr, *ObserverLongBox = nullptr, *DiamBox = nullptr;
    QLabel* Image = nullptr;

    void CreateControls();
    void PaintDisk();
    void CreateMainMenu();
    void CreateLogMenu();
    void FormClose();
    void ReadProfile();
    void WriteProfileAtClose();
    // A whole card of no groups at the pickers' UT, from its dialog.
    void RecordWholeCard(bool counted);

    // Shows again what a change of the session left to be shown, after
    // telling of the data files its loads found at fault.
    void Show(orvel::Shown shown);
    void TellOfDataFileNotices();

    void SelectPresetDiameter(QAction* item, orvel::DiameterUnit unit, const char* text);
    void SelectOtherDiameter(QAction* item, orvel::DiameterUnit unit);
    void SelectGrid(orvel::GridSize grid);
    void CheckDiameterItem(QAction* item);
    void ApplyLayout();
    void PlaceLayout();
    void SetDateFromCode(const QDate& date);
    void SetTimeFromCode(const QTime& time);
    // `t` on the date, or at the time of day, that the picker shows.
    orvel::UTInstant WithShownDate(orvel::UTInstant t) const;
    orvel::UTInstant WithShownTime(orvel::UTInstant t) const;

    // The observation at the pickers' UT as the log would store it now.
    orvel::Observation CardAtPickers() const;
    // The number Record Spot uses at the pickers' UT: the current group, or
    // the last group of the observation stored there, or 1.
    int GroupAtPickers();
    void ShowCurrentGroup();
    // Offers, once a session for each year, to write the year's data file
    // at almanac precision when the year has neither a built-in table nor a
    // data file; true when one was written and the figures now come from it.
    bool OfferAlmanacDataFile(int year);

    QImage DiagramPicture;
    orvel::ObserverSite StartSite;  // the site and card after start-up, against which
    orvel::CardSetup StartCard;     // a change worth writing to the profile is told
    orvel::CardSession Session_{orvel::YearTables(orvel::AlmanacRows())};
};
