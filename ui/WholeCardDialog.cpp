#include "ui/WholeCardDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Far above any count of one hemisphere: the boxes step, the log judges.
constexpr int MostInABox = 9999;

QSpinBox* CountBox(const char* name) {
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(0, MostInABox);
    return box;
}

}  // namespace

TWholeCardDialog::TWholeCardDialog(Kind kind, const QString& instant, const QString& observer, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    const bool counted = kind == Kind::Counted;
    setObjectName(counted ? "CountedCardDialog" : "SpotlessDayDialog");
    setWindowTitle(counted ? QStringLiteral("Record Counted Card") : QStringLiteral("Record Spotless Day"));

    auto* about = new QLabel(
        (counted ? QStringLiteral("A card counted but not measured, at %1, observer %2: the groups and the spots "
                                  "of each hemisphere as counted.")
                 : QStringLiteral("A day observed with no spot on the disk (R = 0), at %1, observer %2."))
            .arg(instant, observer.isEmpty() ? QStringLiteral("(none: Log > Observer Profile)") : observer));
    about->setWordWrap(true);
    SeeingBox = new QComboBox;
    SeeingBox->setObjectName("WholeCardSeeing");
    SeeingBox->addItem(QStringLiteral("not noted"), QString());
    for (const char* s : {"E", "G", "F", "P", "1", "2", "3", "4", "5"})
        SeeingBox->addItem(QString::fromLatin1(s), QString::fromLatin1(s));
    SeeingBox->setToolTip(QStringLiteral("E, G, F or P (excellent to poor), or 1 (best) to 5"));
    ProblemLabel = new QLabel;
    ProblemLabel->setObjectName("WholeCardProblem");
    ProblemLabel->setWordWrap(true);
    ProblemLabel->setStyleSheet(QStringLiteral("color: #a00000"));

    auto* all = new QVBoxLayout(this);
    all->addWidget(about);
    if (counted) {
        auto* grid = new QGridLayout;
        NorthGroups = CountBox("NorthGroups");
        NorthSpots = CountBox("NorthSpots");
        SouthGroups = CountBox("SouthGroups");
        SouthSpots = CountBox("SouthSpots");
        grid->addWidget(new QLabel(QStringLiteral("groups g")), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("spots f")), 0, 2);
        auto* north = new QLabel(QStringLiteral("&North"));
        north->setBuddy(NorthGroups);
        auto* south = new QLabel(QStringLiteral("&South"));
        south->setBuddy(SouthGroups);
        grid->addWidget(north, 1, 0);
        grid->addWidget(NorthGroups, 1, 1);
        grid->addWidget(NorthSpots, 1, 2);
        grid->addWidget(south, 2, 0);
        grid->addWidget(SouthGroups, 2, 1);
        grid->addWidget(SouthSpots, 2, 2);
        all->addLayout(grid);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("S&eeing:"), SeeingBox);
    all->addLayout(form);
    all->addWidget(ProblemLabel);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Record"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TWholeCardDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    all->addWidget(buttons);
    if (counted) {
        setTabOrder(NorthGroups, NorthSpots);
        setTabOrder(NorthSpots, SouthGroups);
        setTabOrder(SouthGroups, SouthSpots);
        setTabOrder(SouthSpots, SeeingBox);
        NorthGroups->setFocus();
    } else {
        SeeingBox->setFocus();
    }
    setMinimumWidth(360);
}

std::optional<char> TWholeCardDialog::Seeing() const {
    const QString s = SeeingBox->currentData().toString();
    return s.isEmpty() ? std::nullopt : std::optional<char>(s.at(0).toLatin1());
}

orvel::CountedCard TWholeCardDialog::Counts() const {
    if (kind_ != Kind::Counted) return {};
    return {{NorthGroups->value(), NorthSpots->value()}, {SouthGroups->value(), SouthSpots->value()}};
}

void TWholeCardDialog::accept() {
    if (kind_ == Kind::Counted) {
        orvel::Observation o;
        o.Instant = {2000, 1, 1, 0, 0, 0};
        o.Counted = Counts();
        // The log's own rule, said before the dialog closes.
        if (const std::string problem = orvel::ObservationProblem(o); !problem.empty()) {
            QString text = QString::fromStdString(problem);
            text[0] = text[0].toUpper();
            ProblemLabel->setText(text + QStringLiteral("."));
            return;
        }
    }
    QDialog::accept();
}
