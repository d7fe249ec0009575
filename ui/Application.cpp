#include "ui/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSocketNotifier>
#include <QSvgRenderer>
#include <cerrno>
#include <exception>
#include <iostream>

#include "OrvelVersion.h"
#include "foundation/FileRead.h"

namespace {

// The icon drawn at the sizes a desktop asks for, by the SVG library itself
// rather than by an image plugin that a system may lack.
QIcon OrvelIcon() {
    QSvgRenderer svg(QStringLiteral(":/icons/" ORVEL_APP_ID ".svg"));
    QIcon icon;
    if (!svg.isValid()) return icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// mkdir -p: makes each missing folder on the way with `mode` (less the
// umask). Returns 0, or the errno of the step that failed.
int MakeFolders(const std::string& path, mode_t mode) {
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string head = path.substr(0, end);
        if (!head.empty() && head.back() != '/' && ::mkdir(head.c_str(), mode) != 0 && errno != EEXIST) return errno;
        if (end == std::string::npos) break;
    }
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

void TellFolderError(const orvel::FilesFolder& folder, const std::string& message) {
    std::string text = message;
    if (folder.Source == orvel::FolderSource::DataHome) text += " Start Orvel with --folder DIR to keep them elsewhere.";
    std::cerr << "orvel: " << text << '\n';
    ShowError(QString::fromLocal8Bit(text));
}

// The handler only writes a byte into a pipe, which is all a signal handler
// may safely do; the event loop reads it and closes the windows.
int SignalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

void CloseWindowsOnTerminationSignals() {
    if (SignalPipe[0] >= 0 || ::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char bytes[16];
        while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        QApplication::closeAllWindows();
    });
    struct sigaction action{};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
    // A write past the file-size limit (ulimit -f) then fails with a
    // message and leaves the old file, as on a full disk, rather than
    // killing the window and the settings with it.
    ::signal(SIGXFSZ, SIG_IGN);
}

TOrvelApplication::TOrvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // A static library's resources are linked only when something refers to them.
    Q_INIT_RESOURCE(orvel_icons);
    // The display name is the one the desktop shows; Qt appends it to a window
    // caption unless the caption ends with it, as "Orvel" and "About Orvel" do.
    setApplicationName(QStringLiteral("orvel"));
    setApplicationDisplayName(QStringLiteral("Orvel"));
    setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    // Lets the desktop match the windows with the menu entry and its icon.
    setDesktopFileName(QStringLiteral(ORVEL_APP_ID));
    setWindowIcon(OrvelIcon());
}

bool TOrvelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

void ShowError(const QString& message) {
    QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), message);
}

bool EnterFilesFolder(const orvel::FilesFolder& folder) {
    if (!folder.Problem.empty()) {
        TellFolderError(folder, "Orvel has no folder for its files: " + folder.Problem + ".");
        return false;
    }
    if (folder.Path.empty()) return true;
    // The XDG rules ask for 0700: the folder holds the observer's site, and is
    // nobody else's business. A folder named with --folder is made as mkdir
    // makes one, for the umask to decide, since the user chose where it goes.
    const mode_t mode = folder.Source == orvel::FolderSource::DataHome ? 0700 : 0777;
    if (const int error = MakeFolders(folder.Path, mode)) {
        TellFolderError(folder, "Orvel cannot make the folder for its files, " + folder.Path + ": " +
                                    orvel::SystemReason(error) + ".");
        return false;
    }
    if (::chdir(folder.Path.c_str()) != 0) {
        const int error = errno;
        TellFolderError(folder, "Orvel cannot enter the folder for its files, " + folder.Path + ": " +
                                    orvel::SystemReason(error) + ".");
        return false;
    }
    return true;
}
