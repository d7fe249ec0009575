// Construction of the main window: its controls at their places, the menu,
// and the wiring of every event to its handler.
#include "ui/MainWindow.h"
#include "ui/ReadoutAccess.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "ui/WindowFont.h"
#include "ui/Pickers.h"

namespace {

// Every position in this file is in pixels, set by hand within this area of 706 by 414, with no Qt
// layout to move things along. The lowest box ends at 336 + 65 = 401 and the rightmost at 360 +
// 325 = 685, so a control moved or enlarged must be checked against its neighbours and against
// these two limits.
constexpr int ClientWidth = 706;
constexpr int ClientHeight = 414;
// The same grey stands as rgb(192, 192, 192) in the style sheet of CreateControls. The two must
// change together, or the menu bar and the client area would differ in shade.
const QColor Silver(192, 192, 192);

// Narrows a group box's caption until it ends before `right` (pixels in the
// box), where a label stands on the box's top line. The caption's left edge
// is set by the style sheet below (6 pixels, and 2 of padding).
void FitTitleBefore(QGroupBox* box, int right) {
    // The sum of the style sheet's left: 6px and padding of 2px; a change there has to be made
    // here as well.
    constexpr int TitleTextLeft = 8;
    QFont font = box->font();
    // The stored title holds "&&" for each ampersand shown, so measuring it unchanged would count
    // a character that is not drawn and narrow the caption too much.
    const QString title = box->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
    // A stretch of 0 means the font sets none, which counts as the normal 100. Each pass measures
    // at the current stretch and, while the text is too wide, sets one 2 lower. From 100 the last
    // value set is 50, when the loop ends even if the caption still does not fit, so a very long
    // caption can still run under the label.
    for (int stretch = font.stretch() > 0 ? font.stretch() : 100;
         stretch > 50 && QFontMetrics(font).horizontalAdvance(title) > right - TitleTextLeft; stretch -= 2)
        font.setStretch(stretch - 2);
    box->setFont(font);
}

// The place is in the parent's pixels, and the controls put into the box are placed from the box's
// own corner, so moving a box takes its contents along. The caption is read for mnemonics: a plain
// ampersand must be written "&&", as a single one would vanish and underline the next letter.
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    box->setGeometry(left, top, width, height);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// A label that sizes itself to its text, as the window's labels do.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                  const QString& caption, const QString& hint = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    // The font has to be set before adjustSize below, which measures the text with it.
    label->setFont(OrvelFont(13));
    label->setGeometry(left, top, width, height);
    // Keeps Qt from guessing rich text, so the text appears character for character.
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);  // a label hides the group box's line behind it
    if (!hint.isEmpty()) label->setToolTip(hint);
    label->adjustSize();
    // adjustSize may have made the label narrower or of another height. It gets its height back
    // and the larger of the two widths: a caption given 19 pixels stays 19 wide when its text
    // needs 15 and grows to the right when it needs 24, so text in a wider font is not cut off.
    label->resize(std::max(label->width(), width), height);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                    const QString& accessibleName, bool tabStop) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(OrvelFont(13));
    edit->setGeometry(left, top, width, height);
    edit->setAccessibleName(accessibleName);
    // StrongFocus takes both Tab and a click, ClickFocus the click alone, which leaves the box out
    // of the Tab order.
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    return edit;
}

}  // namespace

// Builds the window in a fixed order: menu, controls, size and place, then FormCreate, which thus
// finds every control made here in existence and its signals connected. The picture's 277 by 275
// pixels must equal the size given to Image in CreateControls.
TOrvelForm::TOrvelForm(QWidget* parent) : QMainWindow(parent), DiagramPicture(277, 275, QImage::Format_RGB32) {
    setObjectName("OrvelForm");
    setWindowTitle("Orvel");
    // The group boxes are given no font of their own and take this one for their captions; labels
    // and edit boxes set size 13 themselves.
    setFont(OrvelFont(12));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Silver);
    palette.setColor(QPalette::Button, Silver);
    setPalette(palette);
    // A new QImage holds undefined pixels until it is filled.
    DiagramPicture.fill(Qt::white);

    CreateMainMenu();
    CreateControls();

    // A fixed client area below the menu bar; the border cannot be dragged.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A hint for Windows alone, for the thin border of a dialog. Changing window flags hides a
    // window already on screen, so this belongs here, before the window is first shown.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Gives the window its final size, menu bar and client area together, before it is centred;
    // centring first would work from a size that still changes.
    adjustSize();
    CentreOnScreen(this);

    FormCreate();
}

// Frees none of the control pointers the class holds: each control has a Qt parent, which deletes
// it.
TOrvelForm::~TOrvelForm() = default;

// Makes the client area, then the group boxes, then the controls inside them, since each needs its
// parent. Tab order, buddies and readout meanings follow once the controls they name exist. The
// signals are connected last, so that nothing done while building calls a change handler.
void TOrvelForm::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    // With the layout constraint set in the constructor, this fixed size decides the size of the
    // whole window.
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    // Group box captions sit on the frame's top line, and labels paint their
    // own background over it, as in the toolkit the layout was made for.
    client->setStyleSheet(QStringLiteral(
        "QWidget#ClientArea { background-color: rgb(192, 192, 192); }"
        "QGroupBox { background-color: rgb(192, 192, 192); border: 2px groove rgb(224, 224, 224); margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }"
        "QLabel { background-color: rgb(192, 192, 192); }"
        "QDateTimeEdit { padding-left: 1px; padding-right: 0px; }"));

    // The numbers of the boxes do not follow their places. Down the left side, at 16, 96, 176, 256
    // and 336, stand GroupBox1, 6, 2, 4 and 5, each 80 pixels below the one before, which leaves
    // 15 pixels between boxes 65 high.
    GroupBox1 = MakeGroupBox(client, "GroupBox1", 20, 16, 325, 65, "Date && Time");
    GroupBox2 = MakeGroupBox(client, "GroupBox2", 20, 176, 325, 65, "Solar Parameters");
    GroupBox3 = MakeGroupBox(client, "GroupBox3", 384, 100, 285, 287, QString());
    GroupBox4 = MakeGroupBox(client, "GroupBox4", 20, 256, 325, 65, "Sunspot Disk Location && Size");
    GroupBox5 = MakeGroupBox(client, "GroupBox5", 20, 336, 325, 65, "Heliographic Latitude/Longitude && Sunspot Area");
    TopPanel = new QFrame(client);
    TopPanel->setObjectName("TopPanel");
    // A sunken line across the full width, at the top edge of the client area under the menu bar.
    TopPanel->setGeometry(0, 0, ClientWidth, 2);
    TopPanel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    GroupBox6 = MakeGroupBox(client, "GroupBox6", 20, 96, 325, 65, "Solar Position");
    GroupBox7 = MakeGroupBox(client, "GroupBox7", 360, 16, 325, 65, "Observer Latitude/Longitude && Disk Diameter");

    // Date and time.
    DatePicker = new TDatePicker(GroupBox1);
    DatePicker->setObjectName("DatePicker");
    DatePicker->setFont(OrvelFont(13));
    DatePicker->setGeometry(28, 24, 149, 24);
    DatePicker->setAccessibleName("Date (UT)");
    TimePicker = new TTimePicker(GroupBox1);
    TimePicker->setObjectName("TimePicker");
    TimePicker->setFont(OrvelFont(13));
    TimePicker->setGeometry(200, 24, 77, 24);
    TimePicker->setAccessibleName("Universal time");
    UTCaption = MakeLabel(GroupBox1, "UTCaption", 280, 28, 19, 16, "UT", "Universal time");

    // Solar position.
    RACaption = MakeLabel(GroupBox6, "RACaption", 36, 20, 19, 16, "RA", "Solar right ascension");
    DecCaption = MakeLabel(GroupBox6, "DecCaption", 124, 20, 25, 16, "Dec", "Solar declination");
    AltCaption = MakeLabel(GroupBox6, "AltCaption", 216, 20, 15, 16, "Alt", "Solar altitude");
    AziCaption = MakeLabel(GroupBox6, "AziCaption", 268, 20, 18, 16, "Azi", "Solar azimuth");
    // The readouts' opening texts also decide their opening widths, as MakeLabel widens a label to
    // its text. A longer text written later does not widen it unless the label is resized too.
    RALabel = MakeLabel(GroupBox6, "RALabel", 20, 40, 76, 16, "00h 00m 0.0s");
    DecLabel = MakeLabel(GroupBox6, "DecLabel", 108, 40, 65, 16, "+00 00 00.0");
    AltLabel = MakeLabel(GroupBox6, "AltLabel", 208, 40, 21, 16, "+00");
    AziLabel = MakeLabel(GroupBox6, "AziLabel", 260, 40, 21, 16, "000");

    // Solar parameters.
    B0Caption = MakeLabel(GroupBox2, "B0Caption", 36, 16, 17, 16, "Bo", "Heliographic latitude of the disk centre");
    L0Caption = MakeLabel(GroupBox2, "L0Caption", 92, 16, 15, 16, "Lo", "Heliographic longitude of the disk centre");
    PCaption = MakeLabel(GroupBox2, "PCaption", 156, 16, 9, 16, "P", "Position angle of the axis of rotation");
    DiamCaption = MakeLabel(GroupBox2, "DiamCaption", 208, 16, 35, 16, "Diam.", "Solar diameter");
    CRCaption = MakeLabel(GroupBox2, "CRCaption", 272, 16, 19, 16, "CR", "Carrington rotation");
    B0Label = MakeLabel(GroupBox2, "B0Label", 24, 36, 31, 16, "+0.00");
    L0Label = MakeLabel(GroupBox2, "L0Label", 80, 36, 38, 16, "359.99");
    PLabel = MakeLabel(GroupBox2, "PLabel", 136, 36, 38, 16, "+26.59");
    DiamLabel = MakeLabel(GroupBox2, "DiamLabel", 200, 36, 39, 16, "32' 00\"");
    CRLabel = MakeLabel(GroupBox2, "CRLabel", 268, 36, 28, 16, "1954");

    // Sunspot position and size.
    XCoordLabel = MakeLabel(GroupBox4, "XCoordLabel", 12, 28, 36, 16, "x(mm)", "Sunspot x coordinate");
    XCoordBox = MakeEdit(GroupBox4, "XCoordBox", 52, 24, 45, 24, "Sunspot x coordinate", true);
    YCoordLabel = MakeLabel(GroupBox4, "YCoordLabel", 108, 28, 37, 16, "y(mm)", "Sunspot y coordinate");
    YCoordBox = MakeEdit(GroupBox4, "YCoordBox", 148, 24, 45, 24, "Sunspot y coordinate", true);
    // Unlike the x and y captions this one stands above its box: it starts at 8, is 16 high and
    // ends at 24, where the box begins.
    SizeCaption = MakeLabel(GroupBox4, "SizeCaption", 210, 8, 78, 16, "Sunspot Size", "Sunspot size");
    SizeBox = MakeEdit(GroupBox4, "SizeBox", 228, 24, 45, 24, "Sunspot size", true);
    SizeLabel = MakeLabel(GroupBox4, "SizeLabel", 276, 28, 22, 16, "mm");

    // Sunspot results.
    LatCaption = MakeLabel(GroupBox5, "LatCaption", 48, 20, 47, 16, "Latitude", "Heliographical latitude");
    LongCaption = MakeLabel(GroupBox5, "LongCaption", 144, 20, 59, 16, "Longitude", "Heliographical longitude");
    AreaCaption = MakeLabel(GroupBox5, "AreaCaption", 252, 20, 29, 16, "Area", "Sunspot area (millionths)");
    LatLabel = MakeLabel(GroupBox5, "LatLabel", 60, 40, 21, 16, "+45");
    LongLabel = MakeLabel(GroupBox5, "LongLabel", 164, 40, 21, 16, "360");
    AreaLabel = MakeLabel(GroupBox5, "AreaLabel", 248, 40, 21, 16, "100");

    // Observer position and disk diameter.
    ObsLatLabel = MakeLabel(GroupBox7, "ObsLatLabel", 24, 28, 21, 16, "Lat.", "Observer latitude");
    ObserverLatBox = MakeEdit(GroupBox7, "ObserverLatBox", 52, 24, 45, 24, "Observer latitude", true);
    // East is positive: a site west of Greenwich is negative (-0.1 for London's west, -105 for Colorado).
    const QString eastPositive = "Observer longitude in degrees, east positive, west negative";
    ObsLongLabel = MakeLabel(GroupBox7, "ObsLongLabel", 116, 28, 33, 16, "Long.", eastPositive);
    ObserverLongBox = MakeEdit(GroupBox7, "ObserverLongBox", 156, 24, 45, 24, "Observer longitude", true);
    ObserverLongBox->setToolTip(eastPositive);
    // The sign rule again for a screen reader, whose user may never see the tool tip.
    ObserverLongBox->setAccessibleDescription("East positive, west negative");
    DiskDiam2Label = MakeLabel(GroupBox7, "DiskDiam2Label", 236, 8, 65, 16, "Disk Diam.", "Disk diameter");
    DiamBox = MakeEdit(GroupBox7, "DiamBox", 244, 24, 45, 24, "Disk diameter", true);
    // The box's long caption would run under this label on its top line.
    FitTitleBefore(GroupBox7, DiskDiam2Label->x() - 2);
    // Stops typing only: the box still takes focus, and a text set by code still emits textChanged
    // and so reaches DiamBoxChange.
    DiamBox->setReadOnly(true);
    DiskDiamLabel = MakeLabel(GroupBox7, "DiskDiamLabel", 292, 28, 22, 16, "mm");

    // The diagram.
    Image = new QLabel(GroupBox3);
    Image->setObjectName("Image");
    // Leaves 4 pixels of GroupBox3 at the left, right and bottom: 4 + 277 + 4 = 285 and 8 + 275 +
    // 4 = 287. With the alignment to the top left, a pixel of the picture has the same coordinates
    // in the label.
    Image->setGeometry(4, 8, 277, 275);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Tab walks the pickers and the sunspot boxes, then the observer and
    // diameter boxes in the order of the layout, round and round.
    setTabOrder(DatePicker, TimePicker);
    // Each call puts its second control straight after its first, so the calls must run in this
    // order, and a new control needs a link from the one before it and a link to the one after.
    setTabOrder(TimePicker, XCoordBox);
    setTabOrder(XCoordBox, YCoordBox);
    setTabOrder(YCoordBox, SizeBox);
    setTabOrder(SizeBox, ObserverLatBox);
    setTabOrder(ObserverLatBox, ObserverLongBox);
    setTabOrder(ObserverLongBox, DiamBox);
    // Moves DatePicker behind DiamBox. Qt's focus chain is a ring, so Tab from DatePicker still
    // comes round to TimePicker.
    setTabOrder(DiamBox, DatePicker);

    // Each caption names its box for a screen reader.
    XCoordLabel->setBuddy(XCoordBox);
    // None of these captions holds an ampersand, so a buddy adds no Alt key here, only the tie
    // between caption and box.
    YCoordLabel->setBuddy(YCoordBox);
    SizeCaption->setBuddy(SizeBox);
    ObsLatLabel->setBuddy(ObserverLatBox);
    ObsLongLabel->setBuddy(ObserverLongBox);
    DiskDiam2Label->setBuddy(DiamBox);
    UTCaption->setBuddy(TimePicker);
    // The readouts by what they show: a screen reader reads each as its
    // meaning and its value ("Solar right ascension: 18h 14.0m"), the name
    // renewed whenever the value changes (ShowReadout), with the meaning
    // alone as the description.
    const std::pair<QLabel*, const char*> readouts[] = {
        {RALabel, "Solar right ascension"},
        {DecLabel, "Solar declination"},
        {AltLabel, "Solar altitude"},
        {AziLabel, "Solar azimuth"},
        {B0Label, "Heliographic latitude of the disk centre"},
        {L0Label, "Heliographic longitude of the disk centre"},
        {PLabel, "Position angle of the axis of rotation"},
        {DiamLabel, "Solar diameter"},
        {CRLabel, "Carrington rotation"},
        {LatLabel, "Sunspot heliographic latitude"},
        {LongLabel, "Sunspot heliographic longitude"},
        {AreaLabel, "Sunspot area (millionths)"},
    };
    // A readout missing from the table would be read out as its bare value, without what it means.
    for (const auto& [label, name] : readouts) SetReadoutMeaning(label, QString::fromUtf8(name));
    Image->setAccessibleName("Disk diagram");
    Image->setAccessibleDescription(
        "The projected disk in the card's orientation, with the solar equator, the central meridian, "
        "the pole of the rotation axis and the measured spot");
    DatePicker->setFocus();  // the first control of the tab order starts with the focus

    // The slots take no argument, so Qt drops the new date that the signal carries; the same goes
    // for the connections below.
    connect(DatePicker, &QDateEdit::dateChanged, this, &TOrvelForm::DatePickerChange);
    connect(TimePicker, &QTimeEdit::timeChanged, this, &TOrvelForm::TimePickerChange);
    // textChanged comes at every keystroke and also when code sets the text, so these handlers
    // meet half-typed input such as an empty box or a lone minus sign.
    connect(XCoordBox, &QLineEdit::textChanged, this, &TOrvelForm::XCoordBoxChange);
    connect(YCoordBox, &QLineEdit::textChanged, this, &TOrvelForm::YCoordBoxChange);
    connect(SizeBox, &QLineEdit::textChanged, this, &TOrvelForm::SizeBoxChange);
    connect(DiamBox, &QLineEdit::textChanged, this, &TOrvelForm::DiamBoxChange);
    connect(ObserverLatBox, &QLineEdit::textChanged, this, &TOrvelForm::ObserverLatBoxChange);
    connect(ObserverLongBox, &QLineEdit::textChanged, this, &TOrvelForm::ObserverLongBoxChange);
}

// Menus stand in the bar, and items in a menu, in the order they are added here. Three small
// helpers make each entry and give it its object name, and the pointers are kept in members so
// that other methods can reach the items.
void TOrvelForm::CreateMainMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName("MainMenu1");
    // Keeps the bar inside the window on platforms such as macOS that would otherwise move it to
    // the top of the screen.
    MainMenu1->setNativeMenuBar(false);

    const auto menu = [this](const char* name, const char* caption) {
        QMenu* m = MainMenu1->addMenu(caption);
        m->setObjectName(name);
        // The menu's entry in the bar is a QAction of its own, so it is named too and a search
        // among actions finds it as well.
        m->menuAction()->setObjectName(name);
        return m;
    };
    // A click flips a checkable item's mark before the handler runs, and no QActionGroup clears
    // the marks of its neighbours, so the marks of a choice have to be put right by code. That
    // code can call setChecked freely, since it does not emit triggered and so does not run the
    // handler again.
    const auto item = [this](QMenu* m, const char* name, const char* caption, void (TOrvelForm::*handler)(),
                             bool checkable = false) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        a->setCheckable(checkable);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    const auto separator = [](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(name);
        return a;
    };

    File1 = menu("File1", "&File");
    Exit = item(File1, "Exit", "E&xit", &TOrvelForm::ExitClick);
    Exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));  // named, as not every platform theme binds Quit

    Orientaton1 = menu("Orientaton1", "Disk &Orientation");
    FlipMenu = item(Orientaton1, "FlipMenu", "&Flip", &TOrvelForm::FlipMenuClick);
    MirrorMenu = item(Orientaton1, "MirrorMenu", "&Mirror", &TOrvelForm::MirrorMenuClick);

    Diameter1 = menu("Diameter1", "Disk &Diameter");
    N100mm = item(Diameter1, "N100mm", "100 mm", &TOrvelForm::N100mmClick, true);
    N125mm = item(Diameter1, "N125mm", "125 mm", &TOrvelForm::N125mmClick, true);
    N150mm = item(Diameter1, "N150mm", "150 mm", &TOrvelForm::N150mmClick, true);
    Othermm = item(Diameter1, "Othermm", "Other (mm)", &TOrvelForm::OthermmClick, true);
    N1 = separator(Diameter1, "N1");
    N4in = item(Diameter1, "N4in", "4 in", &TOrvelForm::N4inClick, true);
    N5in = item(Diameter1, "N5in", "5 in", &TOrvelForm::N5inClick, true);
    N6in = item(Diameter1, "N6in", "6 in", &TOrvelForm::N6inClick, true);
    Otherin = item(Diameter1, "Otherin", "Other (in)", &TOrvelForm::OtherinClick, true);

    SunspotSize1 = menu("SunspotSize1", "Sunspot &Grid Size");
    N1sqmm = item(SunspotSize1, "N1sqmm", "1 by 1 mm", &TOrvelForm::N1sqmmClick, true);
    N3 = separator(SunspotSize1, "N3");
    // Squares of 1/25 inch are 25.4 / 25 = 1.016 mm wide, so one covers about 3 percent more than
    // a 1 mm square; the two grids are close but not interchangeable.
    N125sqin = item(SunspotSize1, "N125sqin", "1/25 by 1/25 in", &TOrvelForm::N125sqinClick, true);

    DateTime1 = menu("DateTime1", "Date && Time D&isplay");
    DateShort = item(DateTime1, "DateShort", "&Short Date Format", &TOrvelForm::DateShortClick, true);
    DateLong = item(DateTime1, "DateLong", "&Long Date Format", &TOrvelForm::DateLongClick, true);
    N4 = separator(DateTime1, "N4");
    IncreaseDateWindow1 =
        item(DateTime1, "IncreaseDateWindow1", "&Increase Date Window", &TOrvelForm::IncreaseDateWindow1Click);
    DecreaseDateWindow1 =
        item(DateTime1, "DecreaseDateWindow1", "&Decrease Date Window", &TOrvelForm::DecreaseDateWindow1Click);
    N5 = separator(DateTime1, "N5");
    IncreaseTimeWindow1 =
        item(DateTime1, "IncreaseTimeWindow1", "I&ncrease Time Window", &TOrvelForm::IncreaseTimeWindow1Click);
    DecreaseTimeWindow1 =
        item(DateTime1, "DecreaseTimeWindow1", "D&ecrease Time Window", &TOrvelForm::DecreaseTimeWindow1Click);

    // Called at this point to put the log's menu between the display menu and Help, as each menu
    // goes to the end of the bar.
    CreateLogMenu();

    Help1 = menu("Help1", "&Help");
    Help2 = item(Help1, "Help2", "&Help...", &TOrvelForm::Help2Click);
    Help2->setShortcut(QKeySequence(Qt::Key_F1));
    N2 = separator(Help1, "N2");
    About = item(Help1, "About", "&About...", &TOrvelForm::AboutClick);
}

// Runs for the window's close button and for close(). Deleting the window without closing it sends
// no such event, and FormClose would then not run.
void TOrvelForm::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();  // closing is never refused
}
