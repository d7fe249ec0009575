// The card preview: the printed card's page as the core draws it, rendered
// through the same Cairo path at the screen's resolution, with a choice of
// paper and grid spacing, and buttons to save it (PDF, SVG or PNG) or print
// it at true scale. It only hands its request to the core. A menu action
// opens it with the request of the card to show.
#pragma once

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

#include "cards/CardRequest.h"
#include "cards/OutputError.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace orvel {

class CardPreview : public QDialog {
    Q_OBJECT
public:
    explicit CardPreview(const CardRequest& request, QWidget* parent = nullptr);

    const CardRequest& Request() const { return request_; }
    // Dots per inch of the page shown: the screen's, or fewer so that the
    // whole page fits the screen's height.
    double PreviewDpi() const { return previewDpi_; }
    // The page as last rendered; null while the request cannot be drawn.
    const QImage& PageImage() const { return image_; }
    // Why there is no page, in the core's words; empty when there is one.
    const QString& Problem() const { return problem_; }

    // What Save... does with the name chosen: the format from its ending, a
    // PNG at the resolution chosen.
    Result<Done, OutputError> SaveTo(const QString& path) const;
    // What Print... does once the print dialog is accepted: the core's page
    // at up to kPrintDpi, laid on the paper one millimetre to one, from its
    // top-left corner (the printer must be set to full page). False when
    // nothing could be printed.
    bool PrintOn(QPrinter& printer) const;

    // How Save... asks for the file name (empty: the user cancelled) and how
    // Print... asks to go ahead with a printer: the file and print dialogs,
    // unless a test puts its own answers in their place.
    using SaveNameChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    using PrintConfirmer = std::function<bool(QWidget* parent, QPrinter& printer)>;
    void SetSaveNameChooser(SaveNameChooser chooser) { chooseSaveName_ = std::move(chooser); }
    void SetPrintConfirmer(PrintConfirmer confirmer) { confirmPrint_ = std::move(confirmer); }

    // The resolution a card is printed at. Finer would only add memory: an
    // A4 page at 300 dpi takes 35 MB, at 600 dpi 140 MB.
    static constexpr double kPrintDpi = 300.0;

    // NOAA's regions on the card, when the request brought them.
    QCheckBox* RegionsChoice() const { return regionsChoice_; }

private slots:
    void ChoosePaper(int index);
    void ShowRegions(bool shown);
    void ChooseSpacing(int index);
    void Save();
    void Print();

private:
    void Render();

    CardRequest request_;
    std::vector<CardRegion> regions_;  // the request's NOAA regions, shown or not
    std::string regionsNote_;
    double previewDpi_ = 96.0;
    QImage image_;
    QString problem_;
    QComboBox* paperChoice_ = nullptr;
    QComboBox* spacingChoice_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QSpinBox* pngDpi_ = nullptr;
    QCheckBox* regionsChoice_ = nullptr;
    QLabel* status_ = nullptr;
    // The groups expected from the card before, shown or left off.
    QCheckBox* expectedChoice_ = nullptr;
    std::vector<CardSpot> expected_;
    SaveNameChooser chooseSaveName_;
    PrintConfirmer confirmPrint_;
};

}  // namespace orvel
