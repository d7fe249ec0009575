// The image of the image window: the photograph or scan fitted to the view,
// with the limb and its handles, the heliographic grid of the card and each
// spot circled in its group's colour. It tells its window what the user
// did (a click on the image, a spot dropped on another or on nothing, a
// limb handle dragged) in the image's own pixels; the window measures.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>
#include <vector>

#include "diagram/DiskGrid.h"
#include "image/ImageMeasurement.h"

class TImageView : public QWidget {
    Q_OBJECT

public:
    explicit TImageView(QWidget* parent = nullptr);

    // The image as 8-bit grey, and what is drawn over it (none: the image alone).
    void SetImage(const orvel::GrayImage& image);
    void SetMeasurement(const orvel::ImageMeasurement* m, const std::vector<orvel::GridRun>* grid);
    // Points clicked while a card is registered by hand.
    void SetClicks(const std::vector<orvel::PixelPoint>& clicks);
    void SetLimbEditable(bool editable) { limbEditable_ = editable; }
    std::optional<std::size_t> Selected() const { return selected_; }
    void Select(std::optional<std::size_t> spot);

    // The image's pixel under a point of the view, and back.
    orvel::PixelPoint ToImage(QPointF view) const;
    QPointF ToView(const orvel::PixelPoint& p) const;

signals:
    void Clicked(double x, double y);
    void SpotDropped(qulonglong spot, double x, double y);
    void LimbMoved(double centreX, double centreY, double radius);
    void RemoveSelected();
    void NewGroupForSelected();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    enum class Drag { None, Click, Spot, Centre, Rim };
    orvel::Limb ShownLimb() const;
    void Rescale();
    double Scale() const;
    QPointF Offset() const;

    QImage image_;
    QPixmap scaled_;
    const orvel::ImageMeasurement* m_ = nullptr;
    const std::vector<orvel::GridRun>* grid_ = nullptr;
    std::vector<orvel::PixelPoint> clicks_;
    std::optional<std::size_t> selected_;
    bool limbEditable_ = true;
    Drag drag_ = Drag::None;
    QPointF pressedAt_, now_;
    orvel::Limb draggedLimb_;
};
