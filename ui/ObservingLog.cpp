/*
 * Forwards log operations to one orvel::LogFile that is opened on demand. The operations first
 * call File(), return its error if the opening failed, and otherwise pass their arguments on to
 * the file. Those that write hand their outcome to Changing(), which emits Changed only on
 * success, so a failed write leaves listeners undisturbed. Recording, editing and adding also pass
 * the year tables, which are held by reference and must outlive this object.
 */
#include "ui/ObservingLog.h"

#include <QMessageBox>
#include <QStringList>

TObservingLog::TObservingLog(orvel::YearTables& years, QObject* parent) : QObject(parent), years_(years) {}

TObservingLog::TObservingLog(orvel::YearTables& years, std::string address, orvel::LogAccess access, QObject* parent)
    : QObject(parent), years_(years), address_(std::move(address)), access_(access) {}

// The pointer handed out points into file_, so it is good only while this object lives. A failed
// opening returns before file_ is filled, which is why the next call tries again.
orvel::Result<orvel::LogFile*, orvel::LogError> TObservingLog::File() {
    if (!file_) {
        orvel::LogOpenOptions options;
        options.Access = access_;
        orvel::Result<orvel::LogFile, orvel::LogError> opened = orvel::LogFile::Open(address_, options);
        if (!opened) return opened.Error();
        file_.emplace(std::move(*opened));
        // What the opening did that the user should know of: a leftover of
        // a deleted log, set aside.
        if (!file_->Notices().empty()) {
            // This sits inside the opening branch, so the notices appear once per successful
            // opening and not at each use.
            QStringList lines;
            for (const std::string& n : file_->Notices()) lines << QString::fromStdString(n);
            // The cast gives null when the parent is not a widget, and the box is then a window of
            // its own. It is shown without waiting, so File() returns while the box is still open.
            auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Observing log"),
                                        QStringLiteral("The observing log was made new."), QMessageBox::Ok,
                                        qobject_cast<QWidget*>(parent()));
            box->setObjectName("LogOpenNotice");
            box->setInformativeText(lines.join(QStringLiteral("\n\n")));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        }
    }
    return &*file_;
}

template <typename T>
orvel::Result<T, orvel::LogError> TObservingLog::Changing(orvel::Result<T, orvel::LogError> result, std::int64_t id) {
    // Directly connected slots run here, before the caller has the result in hand.
    if (result) emit Changed(id);
    return result;
}

orvel::Result<orvel::RecordedSpot, orvel::LogError> TObservingLog::RecordSpot(const orvel::Observation& card,
                                                                const orvel::Group& group,
                                                                const orvel::SpotMeasure& spot) {
    auto file = File();
    if (!file) return file.Error();
    auto result = (*file)->RecordSpot(card, group, spot, years_);
    // The id is taken out before the result is moved from. The 0 of a failure is never emitted,
    // because Changing() tests the result first.
    const std::int64_t id = result ? result->ObservationId : 0;
    return Changing(std::move(result), id);
}

orvel::Result<orvel::LoggedObservation, orvel::LogError> TObservingLog::Edit(std::int64_t id, const orvel::Observation& o) {
    auto file = File();
    if (!file) return file.Error();
    auto result = (*file)->EditObservation(id, o, years_);
    return Changing(std::move(result), id);
}

orvel::Result<orvel::LoggedObservation, orvel::LogError> TObservingLog::Add(const orvel::Observation& o) {
    auto file = File();
    if (!file) return file.Error();
    auto result = (*file)->AddObservation(o, years_);
    const std::int64_t id = result ? result->Record.Id : 0;
    return Changing(std::move(result), id);
}

orvel::Result<orvel::Done, orvel::LogError> TObservingLog::RemoveObservation(std::int64_t id) {
    auto file = File();
    if (!file) return file.Error();
    return Changing((*file)->RemoveObservation(id), 0);
}

orvel::Result<std::vector<orvel::ObservationSummary>, orvel::LogError> TObservingLog::List() {
    auto file = File();
    if (!file) return file.Error();
    // The range, from year 1 to the end of 9999, serves as no limit at all.
    return (*file)->ListObservations({1, 1, 1}, {9999, 12, 31});
}

orvel::Result<orvel::LoggedObservation, orvel::LogError> TObservingLog::Load(std::int64_t id) {
    auto file = File();
    if (!file) return file.Error();
    return (*file)->LoadObservation(id);
}

// Callers have two things to test: whether the lookup succeeded, and then whether the optional
// inside holds an observation.
orvel::Result<std::optional<orvel::LoggedObservation>, orvel::LogError> TObservingLog::FindAt(const orvel::UTInstant& t) {
    auto file = File();
    if (!file) return file.Error();
    return (*file)->FindObservationAt(t);
}

void TellOfLogError(QWidget* parent, const QString& what, const orvel::LogError& error) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Observing log"), what, QMessageBox::Ok, parent);
    box->setObjectName("LogErrorMessage");
    box->setInformativeText(QString::fromStdString(error.Message));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QString InstantCaption(const orvel::UTInstant& t) { return QString::fromStdString(orvel::InstantText(t)); }
