/*
 * Edits the observer profile in a form and lets OK through only when the boxes hold what the
 * profile can keep. The constructor copies the given profile, puts the main window's site and card
 * into the copy and shows those two as text that cannot be edited. OK runs accept, which asks
 * Edited to build a profile from that copy and the boxes. A problem text goes to the red label and
 * the dialog stays open. Nothing is written to disk here: Edited hands out the result.
 */
#include "ui/ProfileDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/FixedText.h"
#include "log/LogRecordRules.h"
#include "sunspot/EntryText.h"

namespace {

// The signs become letters, so the numbers go in without them: a latitude of -33.5 is given as
// 33.5 with S, a longitude of -70 as 70 with W, and zero counts as N and E.
QString CardText(const orvel::ObserverSite& site, const orvel::CardSetup& card) {
    const bool inches = card.Unit == orvel::DiameterUnit::Inches;
    // The diameter is held in millimetres whichever unit is chosen, so only the inch text divides;
    // the larger unit gets two decimals instead of one.
    const QString diameter = inches ? QString::fromStdString(orvel::FixedDecimals(card.DiskDiameter / orvel::DefaultMmPerInch, 2)) + " in"
                                    : QString::fromStdString(orvel::FixedDecimals(card.DiskDiameter, 1)) + " mm";
    // All eight values go in with one arg call, which fills the places in a single pass, so their
    // order here must follow the numbers in the text.
    return QStringLiteral("Site %1\u00b0 %2, %3\u00b0 %4; a disk %5 across, %6 at the top, east on the %7; %8 grid")
        .arg(QString::fromStdString(orvel::PlainDecimalText(std::fabs(site.Latitude))),
             site.Latitude < 0 ? QStringLiteral("S") : QStringLiteral("N"),
             QString::fromStdString(orvel::PlainDecimalText(std::fabs(site.Longitude))),
             site.Longitude < 0 ? QStringLiteral("W") : QStringLiteral("E"), diameter,
             card.FlipSign == -1 ? QStringLiteral("south") : QStringLiteral("north"),
             card.MirrorSign == -1 ? QStringLiteral("left") : QStringLiteral("right"),
             card.Grid == orvel::GridSize::TwentyFifthInch ? QStringLiteral("1/25 in") : QStringLiteral("1 mm"));
}

}  // namespace

TProfileDialog::TProfileDialog(const orvel::ObserverProfile& profile, const orvel::ObserverSite& site,
                               const orvel::CardSetup& card, const QString& path, QWidget* parent)
    : QDialog(parent), base_(profile) {
    setObjectName("ProfileDialog");
    setWindowTitle(QStringLiteral("Observer Profile"));
    // base_ carries the parts of the profile that have no box through to Edited. The window's site
    // and card replace those that came with the profile.
    base_.Site = site;
    base_.Card = card;

    ObserverBox = new QLineEdit(QString::fromStdString(profile.Observer));
    ObserverBox->setObjectName("ProfileObserver");
    ObserverBox->setToolTip(QStringLiteral("Your code as the networks know it, such as an AAVSO solar code"));
    StationBox = new QLineEdit(QString::fromStdString(profile.UsspsStation));
    StationBox->setObjectName("ProfileStation");
    StationBox->setMaxLength(5);
    StationBox->setToolTip(QStringLiteral("The five-figure station number of the USSPS reports"));
    // An absent factor shows as an empty box, which Edited reads back as absent, so a profile
    // without one stays so when nothing is typed.
    FactorBox = new QLineEdit(profile.PersonalFactor
                                  ? QString::fromStdString(orvel::PlainDecimalText(*profile.PersonalFactor))
                                  : QString());
    FactorBox->setObjectName("ProfileFactor");
    FactorBox->setToolTip(QStringLiteral("Your personal factor k, which scales R to the network's; empty for none"));
    SectionBox = new QLineEdit(QString::fromStdString(profile.Section));
    SectionBox->setObjectName("ProfileSection");
    SectionBox->setToolTip(QStringLiteral(
        "The section's shared log that Log > Section Log opens: a file, or postgresql://user@host/database "
        "(the password in ~/.pgpass); empty for none"));
    CardLabel = new QLabel(CardText(site, card));
    CardLabel->setObjectName("ProfileCard");
    CardLabel->setWordWrap(true);
    PathLabel = new QLabel(QStringLiteral("Kept in %1, which orvel-cli reads for every option not given.")
                               .arg(path.isEmpty() ? QStringLiteral("(no config folder: HOME is not set)") : path));
    PathLabel->setObjectName("ProfilePath");
    PathLabel->setWordWrap(true);
    PathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ProblemLabel = new QLabel;
    ProblemLabel->setObjectName("ProfileProblem");
    ProblemLabel->setWordWrap(true);
    ProblemLabel->setStyleSheet(QStringLiteral("color: #a00000"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Observer code:"), ObserverBox);
    form->addRow(QStringLiteral("USSPS &station:"), StationBox);
    form->addRow(QStringLiteral("Personal factor &k:"), FactorBox);
    form->addRow(QStringLiteral("Section &log:"), SectionBox);
    auto* fromWindow = new QLabel(QStringLiteral("From the main window's boxes and menus:"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TProfileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(fromWindow);
    all->addWidget(CardLabel);
    all->addWidget(PathLabel);
    all->addWidget(ProblemLabel);
    all->addWidget(buttons);
    setMinimumWidth(420);
}

// Checks the boxes from top to bottom and returns at the first problem, so one message comes at a
// time. It fills a copy of base_ and changes nothing in the dialog, so it can be called again
// after OK.
orvel::Result<orvel::ObserverProfile, QString> TProfileDialog::Edited() const {
    orvel::ObserverProfile p = base_;
    p.Observer = ObserverBox->text().trimmed().toStdString();
    if (const std::string problem = orvel::ObserverCodeProblem(p.Observer); !problem.empty()) {
        QString why = QString::fromStdString(problem);
        // The message stands alone here, so it starts with a capital. Index 0 exists because an
        // empty problem text does not enter this branch.
        why[0] = why[0].toUpper();
        return why;
    }
    const QString station = StationBox->text().trimmed();
    if (!station.isEmpty() && !orvel::IsUsspsStation(station.toStdString())) {
        return QStringLiteral("The USSPS station indicator is five figures, such as 31405, or empty.");
    }
    p.UsspsStation = station.toStdString();
    const std::string k = FactorBox->text().trimmed().toStdString();
    // The copy may still hold the old factor; without the reset, emptying the box would keep it.
    p.PersonalFactor.reset();
    if (!k.empty()) {
        const std::optional<double> v = orvel::IsNumericText(k) ? orvel::ReadNumericText(k) : std::nullopt;
        // Written as not above 0 rather than as 0 or below, so that a NaN is refused too; infinity
        // fails the last test. 0.85 passes, 0 and -1 do not.
        if (!v || !(*v > 0.0) || !std::isfinite(*v)) {
            return QStringLiteral("The personal factor k is a number above 0, or empty.");
        }
        p.PersonalFactor = *v;
    }
    p.Section = SectionBox->text().trimmed().toStdString();
    if (const std::string problem = orvel::SectionAddressProblem(p.Section); !problem.empty()) {
        return QStringLiteral("The section log is %1.").arg(QString::fromStdString(problem));
    }
    return p;
}

// Closes the dialog only when Edited succeeds. On a problem the base class is not called, so the
// boxes keep what was typed and can be corrected.
void TProfileDialog::accept() {
    if (const auto edited = Edited(); !edited) {
        ProblemLabel->setText(edited.Error());
        return;
    }
    QDialog::accept();
}
