// The main window: every input and readout, the menu, and the state of the
// program. The data members carry the names the rest of the program uses;
// the computing steps are thin calls into the core.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <string>

#include "ephemeris/DailyEphemeris.h"
#include "ephemeris/SolarInstant.h"
#include "sunspot/SpotPosition.h"
#include "ui/DateTimeLayout.h"

// The members are only pointers, so these declarations are enough here; a source file that uses a
// control must include its header.
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class TDatePicker;
class TTimePicker;

// The program's state is inherited from the core's own structures, so *this can be passed straight
// to core functions, and a cast to one base replaces just that part. QMainWindow must stay first
// in the list, as Qt's meta-object compiler requires of the QObject base.
class TOrvelForm : public QMainWindow,
                   public orvel::EphemerisYear,  // YearTable, TableDays, TableYear, DataFileName, Tabulated
                   public orvel::UTInstant,      // UTYear .. UTSecond
                   public orvel::SolarFigures,   // SunRA .. SunAzimuth
                   public orvel::SpotInput,      // SpotX, SpotY, FlipSign, MirrorSign, DiskDiameter
                   public orvel::SpotPosition {  // SpotRho, SpotLat, SpotLong
    Q_OBJECT

public:
    explicit TOrvelForm(QWidget* parent = nullptr);
    ~TOrvelForm() override;

    // The diagram as last drawn.
    const QImage& DiagramImage() const { return DiagramPicture; }

    // ---- Controls, named as the program knows them -------------------------
    QMenuBar* MainMenu1 = nullptr;
    // The control pointers start as null and the constructor does not fill them. The handlers and
    // Show steps use them unchecked, so the controls must exist before any of those run.
    QMenu *File1 = nullptr, *Orientaton1 = nullptr, *Diameter1 = nullptr, *SunspotSize1 = nullptr,
          *DateTime1 = nullptr, *Help1 = nullptr;
    QAction *Exit = nullptr, *FlipMenu = nullptr, *MirrorMenu = nullptr;
    // CheckDiameterItem keeps one of these checked at a time; N1 is not among the items it
    // handles.
    QAction *N100mm = nullptr, *N125mm = nullptr, *N150mm = nullptr, *Othermm = nullptr, *N1 = nullptr,
            *N4in = nullptr, *N5in = nullptr, *N6in = nullptr, *Otherin = nullptr;
    // The handlers of N1sqmm and N125sqin each check their own item and uncheck the other.
    QAction *N1sqmm = nullptr, *N3 = nullptr, *N125sqin = nullptr;
    QAction *DateShort = nullptr, *DateLong = nullptr, *N4 = nullptr, *IncreaseDateWindow1 = nullptr,
            *DecreaseDateWindow1 = nullptr, *N5 = nullptr, *IncreaseTimeWindow1 = nullptr,
            *DecreaseTimeWindow1 = nullptr;
    QAction *Help2 = nullptr, *N2 = nullptr, *About = nullptr;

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
    // Text that is refused stays in its box while the last accepted value stays in force, so a box
    // and its member can differ.
    QLineEdit *XCoordBox = nullptr, *YCoordBox = nullptr, *SizeBox = nullptr;
    QLabel *LatCaption = nullptr, *LongCaption = nullptr, *AreaCaption = nullptr;
    QLabel *LatLabel = nullptr, *LongLabel = nullptr, *AreaLabel = nullptr;
    // DiskDiamLabel is more than a caption: DiamBoxChange reads the number as inches when its text
    // is exactly "in", and as millimetres otherwise.
    QLabel *ObsLatLabel = nullptr, *ObsLongLabel = nullptr, *DiskDiam2Label = nullptr, *DiskDiamLabel = nullptr;
    // DiamBox is read-only while a preset is chosen and can be typed in under Othermm and Otherin.
    QLineEdit *ObserverLatBox = nullptr, *ObserverLongBox = nullptr, *DiamBox = nullptr;
    QLabel* Image = nullptr;

    // ---- State ---------------------------------------------------------------
    double MmPerInch = 0.0;
    int SpotMarkerX = 0, SpotMarkerY = 0;  // pixels, centre of the spot dot last drawn
    int PoleLabelX = 0, PoleLabelY = 0;    // pixels, where the pole letter was last drawn
    char DateStyle = 0;                    // 'l' long or 's' short date display
    orvel::DateLayout ShortLayout{}, LongLayout{};
    orvel::LayoutMenuState LayoutMenus{};
    double ObserverLat = 0.0, ObserverLong = 0.0;  // degrees, north and east positive
    double SpotSquares = 0.0;                      // grid squares
    // Stays in mm^2 for the inch grid too, where it is derived from MmPerInch, so MmPerInch must
    // be set before that grid is chosen.
    double GridSquareArea = 0.0;                   // mm^2
    double SpotArea = 0.0;                         // millionths of the hemisphere

    // ---- Computing and showing steps ---------------------------------------
    void LoadYearTable();
    // The computing steps build on each other: ComputeSpotPosition reads figures stored here, and
    // ComputeSpotArea reads the SpotRho stored there. The Show steps compute nothing new and only
    // put stored values into captions.
    void ComputeInstant();
    void ShowSolarPosition();
    void ShowSolarParameters();
    void ComputeSpotPosition();
    void ShowSpotPosition();
    void DrawDisk();
    // Paints the disk itself before adding the dot, so DrawDisk need not be called first.
    void DrawSpotMarker();
    // Unlike the other computing steps, this one also writes its caption and colour, so it has no
    // Show step.
    void ComputeSpotArea();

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    // Leaves Image as it was; the caller must set the pixmap afterwards.
    void PaintDisk();
    void CreateMainMenu();
    void FormClose();

    // `unit` must be "mm" or "in", since it becomes the label text that DiamBoxChange tests.
    // `text` is the number for the box, in that unit.
    void SelectPresetDiameter(QAction* item, const char* unit, const char* text);
    // Keeps the number in the box and reads it anew in `unit`.
    void SelectOtherDiameter(QAction* item, const char* unit);
    void CheckDiameterItem(QAction* item);
    void ApplyLayout();
    void PlaceLayout();
    void SetDateFromCode(const QDate& date);
    void SetTimeFromCode(const QTime& time);
    void DecodeDate();
    void DecodeTime();
    void ReloadIfYearChanged();

    // DiagramImage() returns a reference to this picture, so a caller that wants to keep a drawing
    // must copy it before the next painting.
    QImage DiagramPicture;
};

extern TOrvelForm* OrvelForm;
