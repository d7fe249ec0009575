// The main window.
#pragma once

#include <QMainWindow>

class TOrvelForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TOrvelForm(QWidget* parent = nullptr);
};
