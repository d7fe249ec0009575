// The Help window: a modal window of fixed instructions, one scrolling
// column of a title, an introduction, eight numbered steps and a closing note.
#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* owner = nullptr);

    QScrollArea* ScrollBox1;
    QWidget* ScrollContent;  // the scrolled column that holds the labels
    QLabel* HelpLabel1;      // the bold title
    QLabel* HelpLabel2;
    QLabel* HelpLabel3;
    QLabel* HelpLabel4;
    QLabel* HelpLabel4b;
    QLabel* HelpLabel3b;
    QLabel* HelpLabel5;
    QLabel* HelpLabel6;
    QLabel* HelpLabel7;
    QLabel* HelpLabel7b;
    QLabel* HelpLabel8;
    // Below the closing note: links to the pages on the log, the reports
    // and the cards (HelpPages.h).
    QLabel* HelpMore;

public slots:
    // Fills the labels; runs each time the window becomes active.
    void FormActivate();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// The open Help window, or null while none is open.
extern THelpForm* HelpForm;

// Opens a new Help window owned by `owner`, modally, and destroys it when it
// is closed (the "&Help..." menu item).
void ShowHelpWindow(QWidget* owner);
