/*
 * Opens an image, measures it as a photograph or a scanned card, lets the user correct the result
 * and adds it to the observing log. Opening leads to Measure, which fills m_; each later
 * correction edits m_ in place and ends in Refresh. Refresh derives the observation, the figures,
 * the grid and the table from m_, and RecordClick logs the observation it left. The view draws
 * from pointers into this window's m_ and grid_, so a change to either must reach Refresh before
 * the next paint. Registration by hand is a small state machine driven by the button and by clicks
 * on the image.
 */
#include "ui/ImageWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/Angles.h"
#include "foundation/FixedText.h"
#include "ui/ImageView.h"
#include "ui/ObservingLog.h"

namespace {

// Handed to VisibleGrid as the spacing of the grid lines, in degrees.
constexpr int GridSpacingDeg = 10;

QString Fixed(double v, int decimals) { return QString::fromStdString(orvel::FixedDecimals(v, decimals)); }

}  // namespace

// The given card supplies the first instant shown, and its site and card layout go into each later
// measurement through defaults_. The controls must exist before ShowInstant writes to one of them.
TImageWindow::TImageWindow(TObservingLog& log, const orvel::Observation& card, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(log), defaults_(card) {
    setObjectName("ImageWindow");
    setWindowTitle("Measure Image");
    MakeControls();
    ShowInstant(card.Instant);
    resize(1180, 760);
}

// Builds the controls, lays them out, and connects them last, so that setting ranges and items
// here does not start a measurement.
void TImageWindow::MakeControls() {
    ImagePath = new QLineEdit(this);
    ImagePath->setObjectName("ImagePath");
    ImagePath->setPlaceholderText("a photograph or a scanned card: JPEG, PNG, TIFF or FITS");
    OpenImage = new QPushButton("&Open...", this);
    OpenImage->setObjectName("OpenImage");
    ImageKind = new QComboBox(this);
    ImageKind->setObjectName("ImageKind");
    ImageKind->addItems({"Photograph", "Scanned card"});
    ImageInstant = new QDateTimeEdit(this);
    ImageInstant->setObjectName("ImageInstant");
    ImageInstant->setTimeSpec(Qt::UTC);
    ImageInstant->setDisplayFormat("yyyy-MM-dd HH:mm:ss 'UT'");
    ImageInstant->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    NorthAngle = new QDoubleSpinBox(this);
    NorthAngle->setObjectName("NorthAngle");
    NorthAngle->setRange(-180.0, 180.0);
    NorthAngle->setDecimals(2);
    // Stepping past 180 carries on from -180, so an angle can be turned through the full circle.
    NorthAngle->setWrapping(true);
    NorthAngle->setSuffix("°");
    NorthAngle->setToolTip("The angle of north in the image, from its top towards its left");
    MirrorImage = new QCheckBox("&Mirrored", this);
    MirrorImage->setObjectName("MirrorImage");
    FindSpots = new QPushButton("&Find Spots", this);
    FindSpots->setObjectName("FindSpots");
    RegisterByClicks = new QPushButton("Register by &Clicks", this);
    RegisterByClicks->setObjectName("RegisterByClicks");
    RecordImage = new QPushButton("&Record", this);
    RecordImage->setObjectName("RecordImage");
    // Stays off until Refresh finds a measurement to record.
    RecordImage->setEnabled(false);

    View = new TImageView(this);
    View->setObjectName("ImageView");
    ImageFigures = new QLabel(this);
    ImageFigures->setObjectName("ImageFigures");
    ImageFigures->setTextFormat(Qt::PlainText);
    ImageFigures->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    ImageSpots = new QTableWidget(0, 6, this);
    ImageSpots->setObjectName("ImageSpots");
    ImageSpots->setHorizontalHeaderLabels({"Group", "x mm", "y mm", "Lat.", "CMD", "Area"});
    ImageSpots->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ImageSpots->setSelectionBehavior(QAbstractItemView::SelectRows);
    ImageSpots->verticalHeader()->setVisible(false);
    ImageSpots->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ImageStatus = new QLabel(this);
    ImageStatus->setObjectName("ImageStatus");
    ImageStatus->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("&Image:", this));
    static_cast<QLabel*>(top->itemAt(0)->widget())->setBuddy(ImagePath);
    top->addWidget(ImagePath, 1);
    top->addWidget(OpenImage);
    top->addWidget(ImageKind);
    auto* second = new QHBoxLayout;
    auto* instantLabel = new QLabel("&UT:", this);
    instantLabel->setBuddy(ImageInstant);
    auto* angleLabel = new QLabel("&North at:", this);
    angleLabel->setBuddy(NorthAngle);
    second->addWidget(instantLabel);
    second->addWidget(ImageInstant);
    second->addWidget(angleLabel);
    second->addWidget(NorthAngle);
    second->addWidget(MirrorImage);
    second->addStretch(1);
    second->addWidget(FindSpots);
    second->addWidget(RegisterByClicks);
    second->addWidget(RecordImage);
    auto* side = new QVBoxLayout;
    side->addWidget(ImageFigures);
    side->addWidget(ImageSpots, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(View, 5);
    middle->addLayout(side, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(second);
    all->addLayout(middle, 1);
    all->addWidget(ImageStatus);

    connect(ImagePath, &QLineEdit::returnPressed, this, [this] { OpenPath(ImagePath->text()); });
    connect(OpenImage, &QPushButton::clicked, this, &TImageWindow::OpenClick);
    connect(FindSpots, &QPushButton::clicked, this, &TImageWindow::MeasureClick);
    connect(RecordImage, &QPushButton::clicked, this, &TImageWindow::RecordClick);
    connect(RegisterByClicks, &QPushButton::clicked, this, &TImageWindow::RegisterByClicksClick);
    // A change of kind measures afresh and loses any corrections, since the two kinds go through
    // different measuring functions. Angle, mirror and instant changes adjust the existing
    // measurement instead.
    connect(ImageKind, &QComboBox::currentIndexChanged, this, [this] { Measure(); });
    connect(NorthAngle, &QDoubleSpinBox::valueChanged, this, &TImageWindow::OrientationChange);
    connect(MirrorImage, &QCheckBox::toggled, this, &TImageWindow::OrientationChange);
    connect(ImageInstant, &QDateTimeEdit::dateTimeChanged, this, &TImageWindow::InstantChange);
    connect(View, &TImageView::Clicked, this, &TImageWindow::ImageClicked);
    connect(View, &TImageView::SpotDropped, this, &TImageWindow::SpotDropped);
    connect(View, &TImageView::LimbMoved, this, &TImageWindow::LimbMoved);
    connect(View, &TImageView::RemoveSelected, this, &TImageWindow::RemoveSelected);
    connect(View, &TImageView::NewGroupForSelected, this, &TImageWindow::NewGroupForSelected);
}

orvel::UTInstant TImageWindow::ShownInstant() const {
    const QDateTime t = ImageInstant->dateTime().toUTC();
    return {t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), t.time().second()};
}

// Signals are blocked because a programmed change would otherwise run InstantChange and retime the
// measurement. Only the user's own edits should do that.
void TImageWindow::ShowInstant(const orvel::UTInstant& t) {
    const QSignalBlocker blocker(ImageInstant);
    ImageInstant->setDateTime(QDateTime(QDate(t.UTYear, t.UTMonth, t.UTDay), QTime(t.UTHour, t.UTMinute, t.UTSecond),
                                        Qt::UTC));
}

// Index 1 is the second item added in MakeControls, and RegisterByClicksClick sets the same
// number; the three have to change together.
bool TImageWindow::IsCard() const { return ImageKind->currentIndex() == 1; }

void TImageWindow::Status(const QString& text) { ImageStatus->setText(text); }

void TImageWindow::OpenClick() {
    const QString path = QFileDialog::getOpenFileName(this, "Measure Image", QString(),
                                                      "Images (*.jpg *.jpeg *.png *.tif *.tiff *.fits *.fit *.fts);;"
                                                      "All files (*)");
    // A cancelled dialog leaves the present image and measurement as they are.
    if (path.isEmpty()) return;
    ImagePath->setText(path);
    OpenPath(path);
}

// Starts over with a new image: any registration under way is dropped first, so its clicks cannot
// carry over. A file that cannot be read also clears the previous image, leaving the window empty
// with the error in the status line.
void TImageWindow::OpenPath(const QString& path) {
    path_ = path.toStdString();
    registering_ = Registering::No;
    clicks_.clear();
    View->SetClicks(clicks_);
    orvel::ImageResult<orvel::ImageFile> read = orvel::ReadImageFile(path_);
    if (!read) {
        file_.reset();
        m_.reset();
        quiet_.reset();
        View->SetImage({});
        // m_ has just been emptied, so the view must let go of its pointer to it.
        View->SetMeasurement(nullptr, nullptr);
        Refresh();
        Status(QString::fromStdString(path_ + ": " + read.Error));
        return;
    }
    file_ = std::move(*read);
    // This has to come before Measure, which reads the instant from the control. A file without a
    // time leaves the shown instant in place.
    if (file_->Taken) ShowInstant(file_->Taken->Instant);
    View->SetImage(file_->Image);
    Measure();
}

// With a measurement in hand, only the spots are sought again, on the limb as it now stands,
// including one the user has moved. Without one, the whole image is measured.
void TImageWindow::MeasureClick() {
    if (!m_ || !file_) {
        Measure();
        return;
    }
    orvel::FindSpotsAgain(*m_, file_->Image);
    quiet_.reset();
    Refresh();
}

// Measures the open image from scratch with the settings shown. The old result is dropped first,
// so a failure leaves no measurement rather than one that does not match the controls.
void TImageWindow::Measure() {
    m_.reset();
    quiet_.reset();
    if (!file_) return;
    orvel::YearTables& years = log_.Years();
    orvel::ImageResult<orvel::ImageMeasurement> m;
    if (IsCard()) {
        orvel::CardScanSetup setup;
        setup.Instant = ShownInstant();
        setup.Site = defaults_.Site;
        setup.Card = defaults_.Card;
        // A card carries mirroring as the sign in its layout, -1 when mirrored; a photograph
        // carries it in its orientation, as a flag beside the north angle.
        setup.Card.MirrorSign = MirrorImage->isChecked() ? -1 : 1;
        setup.NorthAngleDeg = NorthAngle->value();
        m = orvel::MeasureCardScan(file_->Image, setup, years);
    } else {
        orvel::PhotoSetup setup;
        setup.Instant = ShownInstant();
        setup.Site = defaults_.Site;
        setup.Card = defaults_.Card;
        setup.Orientation = {NorthAngle->value(), MirrorImage->isChecked()};
        m = orvel::MeasurePhotograph(file_->Image, setup, years);
    }
    if (!m) {
        // Refresh also takes the dropped measurement out of the view, the figures and the table,
        // and turns Record off.
        Refresh();
        Status(QString::fromStdString(path_ + ": " + m.Error) +
               (IsCard() ? QStringLiteral(" Register by Clicks places the card by hand.") : QString()));
        return;
    }
    m_ = std::move(*m);
    if (m_->Printed) {
        // The card's own instant and turn, from its code and marks.
        ShowInstant(m_->Setup.Instant);
        // Blocked so that showing the angle just measured does not come back through
        // OrientationChange.
        const QSignalBlocker blocker(NorthAngle);
        NorthAngle->setValue(m_->Setup.Orientation.NorthAngleDeg);
    }
    QString from = file_->Taken ? QString::fromStdString(" UT from " + file_->Taken->From + ".") : QString();
    if (m_->Printed) from = " Registered by its marks; date, UT and card from its printed code.";
    // The three-argument call fills %1 to %3 in one pass; the two calls after it fill %4 and %5.
    Status(QStringLiteral("Limb at %1, %2 px, radius %3 px (%4 of %5 points).")
               .arg(Fixed(m_->Fit.Circle.CentreX, 1), Fixed(m_->Fit.Circle.CentreY, 1), Fixed(m_->Fit.Circle.RadiusPx, 1))
               .arg(m_->Fit.Used)
               .arg(m_->Fit.Points) +
           from);
    Refresh();
}

// Turns the existing measurement without finding the limb or the spots again. A card registered
// from its printed marks keeps the orientation they gave, so the controls have no effect on it.
void TImageWindow::OrientationChange() {
    if (!m_ || m_->Printed) return;
    // For a card the flag is always false here, and the next line sets the mirroring as the
    // layout's sign instead. Passing it both ways would state it twice.
    orvel::Reorient(*m_, {NorthAngle->value(), m_->Kind == orvel::ImageKind::Card ? false : MirrorImage->isChecked()});
    if (m_->Kind == orvel::ImageKind::Card) m_->Frame.Card.MirrorSign = MirrorImage->isChecked() ? -1 : 1;
    Refresh();
}

// Retimes the measurement in place, keeping the limb and the spots; Refresh then works out the
// figures for the new instant.
void TImageWindow::InstantChange() {
    if (!m_) return;
    orvel::Retime(*m_, ShownInstant(), log_.Years());
    Refresh();
}

// While registering, a click is a limb point, then the north end, then the south end of the card's
// line. Otherwise a click inside the limb adds a spot. The view sends this only for a press that
// hardly moved and took neither a handle nor a spot.
void TImageWindow::ImageClicked(double x, double y) {
    if (!file_) return;
    if (registering_ != Registering::No) {
        if (registering_ == Registering::Limb) {
            // Points gather without limit; only the button moves on to the axis, once there are at
            // least three.
            clicks_.push_back({x, y});
            Status(QStringLiteral("%1 points on the limb. Click more, or press Register by Clicks again to go on to "
                                  "the axis.")
                       .arg(clicks_.size()));
        } else if (registering_ == Registering::North) {
            north_ = {x, y};
            registering_ = Registering::South;
            Status("Click the south end of the card's north-south line.");
        } else {
            // The south end is the last click needed. Registration ends here whether the measuring
            // succeeds or not, and on failure the earlier measurement, if there was one, stays.
            registering_ = Registering::No;
            orvel::CardScanSetup setup;
            setup.Instant = ShownInstant();
            setup.Site = defaults_.Site;
            setup.Card = defaults_.Card;
            setup.Card.MirrorSign = MirrorImage->isChecked() ? -1 : 1;
            orvel::ImageResult<orvel::ImageMeasurement> m =
                orvel::MeasureCardByClicks(file_->Image, clicks_, north_, {x, y}, setup, log_.Years());
            // The points have been used; SetClicks below then takes their crosses off the view.
            clicks_.clear();
            if (!m) {
                Status(QString::fromStdString(m.Error));
            } else {
                m_ = std::move(*m);
                quiet_.reset();
                // The angle found from the clicked axis is shown without running OrientationChange
                // on the new measurement.
                const QSignalBlocker blocker(NorthAngle);
                NorthAngle->setValue(m_->Setup.Orientation.NorthAngleDeg);
                Status("Registered by hand.");
            }
            RegisterByClicks->setDown(false);
            Refresh();
        }
        View->SetClicks(clicks_);
        return;
    }
    if (!m_) return;
    const orvel::Limb& limb = m_->Fit.Circle;
    // A click on the limb or beyond is ignored. With centre (500, 500) and radius 400, (740, 820)
    // lies exactly 400 away and adds nothing.
    if (std::hypot(x - limb.CentreX, y - limb.CentreY) >= limb.RadiusPx) return;
    // A spot where the user clicked, measured as the finder measures one.
    orvel::ImageSpot spot;
    spot.X = x, spot.Y = y;
    if (m_->Kind == orvel::ImageKind::Photograph) {
        // Built from the image and the limb at the first click that needs it and kept for later
        // ones. Whatever replaces the image or the limb must reset it; turning or retiming the
        // measurement need not.
        if (!quiet_) quiet_.emplace(file_->Image, limb);
        spot = orvel::SpotAt(file_->Image, limb, *quiet_, x, y);
    }
    orvel::AddSpot(*m_, spot);
    // Relies on AddSpot putting the new spot last. Selecting it lets Delete or N act on it at
    // once.
    View->Select(m_->Spots.size() - 1);
    Refresh();
}

// Dropped near another spot, the spot joins that one's group; dropped near none, it starts a group
// of its own. If the nearest spot found is the one being dragged, nothing is regrouped.
void TImageWindow::SpotDropped(qulonglong spot, double x, double y) {
    if (!m_ || spot >= m_->Spots.size()) return;
    // The reach is 2% of the limb's radius but at least 6 image pixels: radius 400 gives 8, radius
    // 200 would give 4 and so takes 6.
    const std::optional<std::size_t> onto = orvel::SpotNear(*m_, x, y, std::max(6.0, m_->Fit.Circle.RadiusPx * 0.02));
    if (onto && *onto != spot) orvel::MoveToGroup(*m_, spot, m_->Spots[*onto].Group);
    else if (!onto) orvel::StartNewGroup(*m_, spot);
    Refresh();
}

// Takes the circle as dragged in the view. A card registered from its printed marks is left alone,
// and Refresh does not offer handles for it.
void TImageWindow::LimbMoved(double x, double y, double radius) {
    if (!m_ || m_->Printed) return;
    orvel::MoveLimb(*m_, {x, y, radius});
    // It was built for the old limb, so the next clicked spot has to build it again.
    quiet_.reset();
    Refresh();
}

void TImageWindow::RemoveSelected() {
    if (!m_ || !View->Selected()) return;
    orvel::RemoveSpot(*m_, *View->Selected());
    // Left in place, the index would point at whichever spot moved into the gap, and a second
    // Delete would remove that one.
    View->Select(std::nullopt);
    Refresh();
}

void TImageWindow::NewGroupForSelected() {
    if (!m_ || !View->Selected()) return;
    orvel::StartNewGroup(*m_, *View->Selected());
    Refresh();
}

// The button both starts registration and, with three or more limb points, moves on to the axis.
// Pressed with fewer points, or while an axis end is awaited, it starts again from no points.
void TImageWindow::RegisterByClicksClick() {
    if (!file_) return;
    if (registering_ == Registering::Limb && clicks_.size() >= 3) {
        registering_ = Registering::North;
        Status("Click the north end of the card's north-south line.");
        return;
    }
    // Blocked because the change of kind would otherwise run Measure and discard the present
    // measurement.
    ImageKind->blockSignals(true);
    ImageKind->setCurrentIndex(1);
    ImageKind->blockSignals(false);
    registering_ = Registering::Limb;
    clicks_.clear();
    View->SetClicks(clicks_);
    Status("Click three or more points on the card's limb, then press Register by Clicks again.");
}

// Logs observation_ as the last Refresh built it, so a correction that skipped Refresh would not
// be recorded. On failure the measurement stays, and the user can try again.
void TImageWindow::RecordClick() {
    if (!m_) return;
    orvel::Result<orvel::LoggedObservation, orvel::LogError> added = log_.Add(observation_);
    if (!added) {
        TellOfLogError(this, "The image was not recorded.", added.Error());
        Status(QString::fromStdString(added.Error().Message));
        return;
    }
    Status(QStringLiteral("Recorded as observation %1, %2.")
               .arg(added->Record.Id)
               .arg(InstantCaption(added->Record.Instant)));
}

// Brings everything derived from m_ up to date and must follow each change to it. The status line
// is left alone, so callers may set their message before or after.
void TImageWindow::Refresh() {
    RecordImage->setEnabled(m_.has_value());
    View->SetLimbEditable(m_ && !m_->Printed);
    ImageSpots->setRowCount(0);
    if (!m_) {
        grid_.clear();
        View->SetMeasurement(nullptr, nullptr);
        ImageFigures->setText(QString());
        return;
    }
    observation_ = orvel::ObservationOf(*m_, path_);
    figures_ = orvel::ReduceObservation(observation_, log_.Years());
    const orvel::SolarFigures& sun = m_->Sun;
    // The flip and mirror signs come from the frame's card, where OrientationChange writes a
    // card's mirroring, so the grid turns over with it.
    const orvel::DiskOrientation disk{sun.B0, sun.P, orvel::DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds),
                                      m_->Frame.Card.FlipSign, m_->Frame.Card.MirrorSign};
    grid_ = orvel::VisibleGrid(disk, GridSpacingDeg, 1e-3);
    // The view keeps these addresses. Calling again after each change also repaints it and drops a
    // selection that no longer fits.
    View->SetMeasurement(&*m_, &grid_);

    const orvel::SunspotNumbers& n = figures_.Numbers;
    // Each call to arg fills the lowest marker left, so the order of the calls matters. Qt reads
    // two digits after the percent sign, so %10 is not taken for %1 followed by a 0.
    ImageFigures->setText(QStringLiteral("g %1   f %2   R %3\nNorth: g %4, f %5, R %6\nSouth: g %7, f %8, R %9\n"
                                         "B0 %10°   P %11°   L0 %12°")
                              .arg(n.g)
                              .arg(n.f)
                              .arg(n.R)
                              .arg(n.gN)
                              .arg(n.fN)
                              .arg(n.RN)
                              .arg(n.gS)
                              .arg(n.fS)
                              .arg(n.RS)
                              .arg(Fixed(sun.B0, 2), Fixed(sun.P, 2), Fixed(sun.L0, 2)));
    for (std::size_t g = 0; g < observation_.Groups.size(); ++g) {
        for (std::size_t s = 0; s < observation_.Groups[g].Spots.size(); ++s) {
            const orvel::SpotMeasure& on = observation_.Groups[g].Spots[s].Measure;
            // The figures are indexed by group and spot in the same order as the observation they
            // were reduced from.
            const orvel::SpotFigures& f = figures_.Spots[g][s];
            const int row = ImageSpots->rowCount();
            ImageSpots->insertRow(row);
            // A spot without a reduced position or central meridian distance shows a dash. The six
            // cells follow the column headings set in MakeControls.
            const QString cells[] = {QString::number(observation_.Groups[g].Number), Fixed(on.X, 2), Fixed(on.Y, 2),
                                     f.Reduced.Position ? Fixed(f.Reduced.Position->SpotLat, 1) : QString("-"),
                                     f.Cmd ? Fixed(*f.Cmd, 1) : QString("-"), Fixed(f.Reduced.Area, 0)};
            for (int c = 0; c < 6; ++c) ImageSpots->setItem(row, c, new QTableWidgetItem(cells[c]));
        }
    }
}

// One window per parent: an open one is brought forward as it is, and the log and card passed in
// are then not used. Without a parent each call makes a new window.
TImageWindow* ShowImageWindow(TObservingLog& log, const orvel::Observation& card, QWidget* parent) {
    TImageWindow* window = parent ? parent->findChild<TImageWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new TImageWindow(log, card, parent);
        // Closing destroys the window, so the next call finds none and builds a new one from the
        // card it is given.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
