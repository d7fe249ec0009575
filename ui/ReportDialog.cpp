/*
 * Asks for a kind of report and a period, makes the report from the logged observations and writes
 * it to a file that the user picks. The constructor lays out the form and ties the enabled boxes
 * to the choices made. Save then goes through the period, the log, the options, the checks, the
 * report's text and the file name in that order. A step that fails puts its message in Problem and
 * leaves the form open for another try. SavedPath is set only once the file is written, just
 * before the dialog closes as accepted.
 */
#include "ui/ReportDialog.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstring>

#include "foundation/AtomicFile.h"
#include "foundation/Calendar.h"
#include "log/LogRecordRules.h"
#include "reports/Reports.h"
#include "science/ReportChecks.h"
#include "ui/ObservingLog.h"

TReportDialog::TReportDialog(TObservingLog& log, const orvel::UTInstant& around, QWidget* parent)
    : QDialog(parent), log_(log) {
    setObjectName("ReportDialog");
    setWindowTitle("Save Report");

    Kind = new QComboBox;
    Kind->setObjectName("ReportKind");
    // In words; the kind's name, as orvel-cli takes it, beside.
    for (const orvel::ReportKind k : orvel::AllReportKinds)
        Kind->addItem(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(orvel::ReportKindTitle(k)),
                                                     QString::fromLatin1(orvel::ReportKindName(k))),
                      QString::fromLatin1(orvel::ReportKindName(k)));
    Kind->setAccessibleName("Kind of report");

    const QDate today = QDate::currentDate();
    // A year of 0 or below counts as no date given. The month tests the year as well, so that both
    // come from `around` or both from today, never one from each.
    const int year = around.UTYear > 0 ? around.UTYear : today.year();
    const int month = around.UTYear > 0 ? around.UTMonth : today.month();
    // Padded with zeros to the form that the placeholder shows: year 2024 and month 3 give
    // 2024-03. The first and last day are built on the same text.
    const QString monthText = QStringLiteral("%1-%2").arg(year, 4, 10, QChar('0')).arg(month, 2, 10, QChar('0'));

    ByMonth = new QRadioButton("&Month");
    ByMonth->setObjectName("ReportByMonth");
    ByMonth->setChecked(true);
    ByDays = new QRadioButton("&Days");
    ByDays->setObjectName("ReportByDays");
    Month = new QLineEdit(monthText);
    Month->setObjectName("ReportMonth");
    Month->setPlaceholderText("YYYY-MM");
    Month->setAccessibleName("Month of the report");
    From = new QLineEdit(monthText + "-01");
    From->setObjectName("ReportFrom");
    From->setPlaceholderText("YYYY-MM-DD");
    From->setAccessibleName("First day of the report");
    // The last day depends on the month and the year: for February 2024 the box starts with
    // 2024-02-29, for February 2023 with 2023-02-28.
    To = new QLineEdit(monthText + QStringLiteral("-%1").arg(orvel::MonthLength(year, month), 2, 10, QChar('0')));
    To->setObjectName("ReportTo");
    To->setPlaceholderText("YYYY-MM-DD");
    To->setAccessibleName("Last day of the report");
    Observer = new QLineEdit;
    Observer->setObjectName("ReportObserver");
    Observer->setPlaceholderText("for observations without one");
    Observer->setAccessibleName("Observer code");
    Station = new QLineEdit;
    Station->setObjectName("ReportStation");
    Station->setPlaceholderText("five figures, for ussps");
    Station->setMaxLength(5);
    Station->setAccessibleName("USSPS station indicator");
    Problem = new QLabel;
    Problem->setObjectName("ReportProblem");
    Problem->setWordWrap(true);
    QPalette red = Problem->palette();
    red.setColor(QPalette::WindowText, QColor(170, 0, 0));
    Problem->setPalette(red);

    auto* days = new QHBoxLayout;
    days->addWidget(From);
    days->addWidget(new QLabel("to"));
    days->addWidget(To);
    auto* form = new QFormLayout;
    form->addRow("&Kind", Kind);
    // The radio buttons take the place of the row labels, each beside the boxes it switches on.
    form->addRow(ByMonth, Month);
    form->addRow(ByDays, days);
    form->addRow("&Observer code", Observer);
    form->addRow("S&tation (USSPS)", Station);
    qobject_cast<QLabel*>(form->labelForField(Kind))->setBuddy(Kind);
    qobject_cast<QLabel*>(form->labelForField(Observer))->setBuddy(Observer);
    qobject_cast<QLabel*>(form->labelForField(Station))->setBuddy(Station);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    buttons->setObjectName("ReportButtons");
    buttons->button(QDialogButtonBox::Save)->setText("&Save...");
    // The Save button has the accept role, so the box's accepted signal leads to Save and not
    // straight to accept, which would close the dialog with nothing written.
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportDialog::Save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(Problem);
    all->addWidget(buttons);

    const auto enable = [this] {
        Month->setEnabled(ByMonth->isChecked());
        From->setEnabled(ByDays->isChecked());
        To->setEnabled(ByDays->isChecked());
    };
    // Both radio buttons end up with the dialog as parent, so Qt unchecks one when the other is
    // checked. ByMonth therefore toggles on every change of choice, and its signal alone is
    // enough.
    connect(ByMonth, &QRadioButton::toggled, this, enable);
    // ByMonth was checked before the connection was made, so no signal sets the first state; this
    // call does.
    enable();
    // Compares the name kept as the item's data, not the title shown, so a reworded title does not
    // matter here. Save finds the kind by the same data.
    const auto stationFor = [this] { Station->setEnabled(Kind->currentData().toString() == QLatin1String("ussps")); };
    connect(Kind, &QComboBox::currentIndexChanged, this, stationFor);
    stationFor();
    setMinimumWidth(420);
}

void TReportDialog::Save() {
    // A message from an earlier try must not stand beside the outcome of this one.
    Problem->clear();
    const auto kind = orvel::ReportKindNamed(Kind->currentData().toString().toStdString());
    const auto period = ByMonth->isChecked()
                            ? orvel::ParsePeriod(Month->text().trimmed().toStdString())
                            : orvel::ParsePeriodBetween(From->text().trimmed().toStdString(),
                                                        To->text().trimmed().toStdString());
    // Both results are at hand by now; when both failed, the kind's message is the one shown.
    if (!kind || !period) {
        Problem->setText(QString::fromStdString(!kind ? kind.Error() : period.Error()));
        return;
    }
    auto file = log_.File();
    if (!file) {
        Problem->setText(QString::fromStdString(file.Error().Message));
        return;
    }
    const orvel::ReportPeriod& p = *period;
    auto observations = (*file)->LoadDays({p.First.Year, p.First.Month, p.First.Day},
                                           {p.Last.Year, p.Last.Month, p.Last.Day});
    if (!observations) {
        Problem->setText(QString::fromStdString(observations.Error().Message));
        return;
    }
    orvel::ReportOptions options;
    options.Observer = Observer->text().trimmed().toStdString();
    if (const std::string problem = orvel::ObserverCodeProblem(options.Observer); !problem.empty()) {
        Problem->setText(QString::fromStdString(problem));
        return;
    }
    // The station box is disabled for the other kinds but keeps its text, so a station typed
    // before the kind was changed is left out here.
    if (*kind == orvel::ReportKind::Ussps) options.Station = Station->text().trimmed().toStdString();
    // The checks first, so that what the report cannot carry (a day without
    // its seeing, for the AAVSO's) is named among them.
    if (!ConfirmChecks(*observations, *kind == orvel::ReportKind::Aavso)) {
        Problem->setText("Not saved: the checks found something to look at first.");
        return;
    }
    // Made before the file chooser opens, so that a report that cannot be made is refused before
    // the user has picked a name for it.
    const auto text = orvel::MakeReport(*kind, *observations, p, options);
    if (!text) {
        Problem->setText(QString::fromStdString(text.Error()));
        return;
    }

    const char* name = orvel::ReportKindName(*kind);
    // CSV and JSON have extensions of their own; the other kinds, and one added later without a
    // case here, get txt.
    const QString extension = *kind == orvel::ReportKind::Csv    ? "csv"
                              : *kind == orvel::ReportKind::Json ? "json"
                                                                       : "txt";
    QFileDialog chooser(this, "Save Report",
                        QString::fromStdString(orvel::ReportFileStem(name, p)) + "." + extension);
    chooser.setObjectName("ReportFileDialog");
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets this one: may becomes may.csv for a CSV report.
    chooser.setDefaultSuffix(extension);
    // Cancelling here is no failure: the form stays open without a message.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    const QString path = chooser.selectedFiles().front();
    // A whole log of observations would be lost to a page of text.
    if (orvel::IsOrvelLogFile(path.toStdString())) {
        Problem->setText(QStringLiteral("%1 is an Orvel log, which a report never replaces: choose another file.")
                             .arg(path));
        return;
    }
    const auto written = orvel::WriteFileAtomically(path.toStdString(), *text);
    if (!written) {
        // Both values go in with one arg call, so a path that itself contains %2 is not taken for
        // the place of the reason. The C library gives its error text in the local encoding, hence
        // fromLocal8Bit.
        Problem->setText(QStringLiteral("%1 could not be written: %2.").arg(path, QString::fromLocal8Bit(std::strerror(written.Error().Number))));
        return;
    }
    // Set before accept, since accept sends the dialog's signals and ends its exec, after which
    // the path may be read.
    SavedPath = path;
    accept();
}

// Returns true at once when the checks find nothing, without showing a dialog. Otherwise it waits
// for an answer: Save Anyway gives true, while Cancel, Escape and closing the window give false,
// which stops Save before a report is made.
bool TReportDialog::ConfirmChecks(const std::vector<orvel::LoggedObservation>& cards, bool seeingNeeded) {
    const std::vector<orvel::ReportCheck> checks = orvel::CheckBeforeReport(cards, seeingNeeded);
    if (checks.empty()) return true;
    QDialog dialog(this);
    dialog.setObjectName("ReportChecksDialog");
    dialog.setWindowTitle("Checks Before the Report");
    auto* intro = new QLabel(checks.size() == 1 ? QStringLiteral("One thing in the cards of the report to look at:")
                                                : QStringLiteral("%1 things in the cards of the report to look at:")
                                                      .arg(checks.size()));
    intro->setWordWrap(true);
    auto* list = new QListWidget;
    list->setObjectName("ReportChecksList");
    // A finding is read whole, on as many lines as it takes.
    list->setWordWrap(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setResizeMode(QListView::Adjust);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAccessibleName("Findings of the checks");
    for (const orvel::ReportCheck& c : checks) list->addItem(QString::fromStdString(c.Message));
    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName("ReportChecksButtons");
    QPushButton* anyway = buttons->addButton("Save &Anyway", QDialogButtonBox::AcceptRole);
    anyway->setObjectName("SaveAnyway");
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("CancelSave");
    // Without an explicit default, Qt's button box makes its first accept button the default when
    // shown, and Enter would save despite the findings.
    cancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The layout makes the label, the list and the buttons children of the dialog, so they are
    // destroyed with it when this method returns.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(intro);
    // The stretch gives the list the height that is left over, so enlarging the window shows more
    // findings.
    layout->addWidget(list, 1);
    layout->addWidget(buttons);
    dialog.resize(560, 300);
    return dialog.exec() == QDialog::Accepted;
}
