// The observing log as the window uses it: the file in the working
// directory, opened at its first use and kept open, and a signal after each
// change so that an open log window shows it at once.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "log/LogFile.h"

class QWidget;

class TObservingLog : public QObject {
    Q_OBJECT

public:
    // `years` are the main window's tables, so that the log and the
    // readouts reduce from the same rows.
    TObservingLog(orvel::YearTables& years, QObject* parent = nullptr);
    // Another log than the working directory's, such as a section's shared
    // log (a file or a postgresql:// address), opened with `access`.
    TObservingLog(orvel::YearTables& years, std::string address, orvel::LogAccess access, QObject* parent = nullptr);

    // The log as the user knows it, without a password.
    const std::string& Address() const { return address_; }
    bool ReadOnly() const { return access_ == orvel::LogAccess::ReadOnly; }

    // The file, opened now when it is not yet; a file that is refused is
    // left as it is and tried again at the next use.
    orvel::Result<orvel::LogFile*, orvel::LogError> File();
    orvel::YearTables& Years() { return years_; }

    orvel::Result<orvel::RecordedSpot, orvel::LogError> RecordSpot(const orvel::Observation& card, const orvel::Group& group,
                                                     const orvel::SpotMeasure& spot);
    orvel::Result<orvel::LoggedObservation, orvel::LogError> Edit(std::int64_t id, const orvel::Observation& o);
    orvel::Result<orvel::LoggedObservation, orvel::LogError> Add(const orvel::Observation& o);
    orvel::Result<orvel::Done, orvel::LogError> RemoveObservation(std::int64_t id);

    // Every observation, newest first.
    orvel::Result<std::vector<orvel::ObservationSummary>, orvel::LogError> List();
    orvel::Result<orvel::LoggedObservation, orvel::LogError> Load(std::int64_t id);
    orvel::Result<std::optional<orvel::LoggedObservation>, orvel::LogError> FindAt(const orvel::UTInstant& t);

signals:
    // After a change that left observation `id` (0 when it was removed).
    void Changed(qint64 id);

private:
    template <typename T>
    orvel::Result<T, orvel::LogError> Changing(orvel::Result<T, orvel::LogError> result, std::int64_t id);

    orvel::YearTables& years_;
    std::string address_ = orvel::DefaultLogFileName;
    orvel::LogAccess access_ = orvel::LogAccess::ReadWrite;
    std::optional<orvel::LogFile> file_;
};

// "2024-03-05 10:30:00 UT".
QString InstantCaption(const orvel::UTInstant& t);

// Tells the user in words what the log refused, with the file's own
// message. The notice does not stop the window: nothing was changed.
void TellOfLogError(QWidget* parent, const QString& what, const orvel::LogError& error);
