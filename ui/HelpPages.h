// Help beyond the eight steps of the Help window: pages on the observing
// log, the reports and the cards, each opened from a link below the Help
// window's closing note, in a window of its own that scrolls.
#pragma once

#include <QDialog>

class QTextBrowser;

enum class HelpPage { Log, Reports, Cards };

// The page's title and its text, as HTML.
QString HelpPageTitle(HelpPage page);
QString HelpPageHtml(HelpPage page);
// "log", "reports", "cards": the links' targets.
QString HelpPageLink(HelpPage page);

class THelpPageWindow : public QDialog {
    Q_OBJECT

public:
    THelpPageWindow(HelpPage page, QWidget* parent = nullptr);
    QTextBrowser* Text = nullptr;
};
