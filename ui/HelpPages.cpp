#include "ui/HelpPages.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const char* const LogPage = R"html(
<h2>The observing log</h2>
<p>Every card is kept in the observing log, <i>orvellog.sqlite</i>, in the folder Orvel keeps its files in:
the folder it was started from, or the one named by <tt>orvel --folder DIR</tt> (the desktop menu's entry
uses your own data folder). Keep one folder for a lifetime's log and start Orvel with
<tt>--folder</tt> to keep to it.</p>

<h3>From the main window</h3>
<p>Set the date and the time, type x, y and the squares of a spot, and choose <b>Log &gt; Record Spot</b>
(Ctrl+R): the spot goes into the group the menu's last line names, and the focus goes back to x for the
next. <b>Log &gt; New Group</b> (Ctrl+G) starts the next group. A spot off the disk is refused with a word:
look again at x, y and the disk's diameter.</p>
<p>A day with no spot on the disk is data too (R = 0): <b>Log &gt; Record Spotless Day</b> keeps it, with its
seeing. A card counted but not measured (cloud, a hurried morning) is kept by <b>Log &gt; Record Counted
Card</b>: the groups g and spots f of each hemisphere. The reports, the means and the MDF count both as
observing days; a counted card is marked as counted wherever it is shown.</p>

<h3>A card in the log window, quickly</h3>
<p><b>Log &gt; Observation Log</b> (Ctrl+L) opens the log window. There <b>File &gt; New Card</b> (Ctrl+N)
starts a card at the main window's date, time, site and card; it is stored with its first spot. Each spot
is then <b>x, Tab, y, Tab, squares, Enter</b> in the last row of the spots, which opens again for the
next spot of the same group, and the numbers follow at each row. <b>Ctrl+G</b> starts a new group;
<b>Ctrl+E</b> goes back to the row of the next spot.</p>
<p>The groups of the card before (up to three days earlier) are offered where the rotation carries them:
as open circles on the card and as greyed rows of the groups, with their numbers, NOAA numbers and
classes. A spot typed near one of them joins that group.</p>
<p>Every cell of the header, the groups and the spots can be edited (F2, or just type); Delete deletes
the rows chosen, and Ctrl+Z brings them back while the window is open.</p>

<h3>The observer profile</h3>
<p><b>Log &gt; Observer Profile</b> keeps your observer code, your USSPS station number and your personal
factor k, with the main window's site and card, in one profile that <tt>orvel-cli</tt> reads too
(<i>~/.config/orvel/profile</i>). A new observation takes its code and k from it.</p>
)html";

const char* const ReportsPage = R"html(
<h2>Reports</h2>
<p>In the log window, <b>File &gt; Save Report</b> (Ctrl+S) writes a report of a month or a run of days:</p>
<ul>
<li><b>AAVSO monthly report</b>: one line a day, as the AAVSO Solar Section's form;</li>
<li><b>BAA / SPA monthly table</b>: the daily counts, with the month's MDF and mean R;</li>
<li><b>USSPS messages</b>: one coded message a day;</li>
<li><b>Groups</b>: every group, as NOAA's region summary lists them;</li>
<li><b>Every group and spot</b>, as CSV or JSON, for your own sums.</li>
</ul>
<p>Where a day holds several cards the report takes the one of best seeing, then the earliest, and says
so. Spotless days are reported with R = 0, and a counted card with its counts and a note.</p>
<p>Before the file is asked for, the cards are checked as a programme would check them: a W that is not
10g + s, gaps in the group numbers, latitudes above 50&deg;, a group larger than its class allows, two
cards of a day that disagree, and anything an older Orvel stored that is refused now (a spot off the
disk). Save Anyway writes the report as it is. The file is named by its kind and its dates, such as
<i>aavso-2024-03.txt</i>.</p>
<p>Means (the Long Series window's Means tab, <tt>orvel-cli means</tt>) are rounded one way everywhere:
a half away from zero.</p>
<p>The same from the command line: <tt>orvel-cli report aavso --month 2024-03</tt>, and
<tt>orvel-cli check --month 2024-03</tt> for the checks alone.</p>
)html";

const char* const CardsPage = R"html(
<h2>Cards, and the disk's orientation</h2>
<p><b>Log &gt; Print Card</b> shows the card at the pickers' UT: the logged card with its spots and counts
when there is one, else a blank card at your disk's diameter, true to scale, to draw on at the
telescope. A blank card can show the groups expected from the card before, as faint numbered circles
to draw over. Save writes it as PDF, SVG or PNG, named by its date and UT (<i>card-2024-03-15-1030.pdf</i>);
Print prints it. Check the printed scale bar against a ruler.</p>

<h3>Flip and Mirror</h3>
<p>The card's orientation follows from how many mirrors the light meets between the objective and the
card. Set it once in the Disk Orientation menu; it is kept.</p>
<ul>
<li><b>Direct projection</b> (a refractor projecting straight through, with no diagonal): the card shows
the sky reversed left to right. Turn the card so that north is at the top: east is then on the right.
This is the <b>default</b>: neither Flip nor Mirror.</li>
<li><b>A Newtonian</b>: its two mirrors, the primary and the secondary, reverse the image twice, which is
no reversal at all, so the card is as in direct projection: the <b>default</b> again, with north turned
to the top.</li>
<li><b>A refractor with a star diagonal</b>: the diagonal's one mirror turns the reversed image the right
way round, as the sky is: north at the top and east on the left. Choose <b>Mirror</b> (east on the left).
<b>Flip</b> alone (south at the top, east on the right) is the same card turned upside down.</li>
</ul>
<p>A screen seen from behind, through tracing paper, reverses the image once more: count it as one more
mirror. Flip and Mirror together are the default card turned half round: a card drawn with south at the
top.</p>
)html";

}  // namespace

QString HelpPageTitle(HelpPage page) {
    switch (page) {
        case HelpPage::Log: return QStringLiteral("The observing log");
        case HelpPage::Reports: return QStringLiteral("Reports");
        case HelpPage::Cards: return QStringLiteral("Cards, Flip and Mirror");
    }
    return {};
}

QString HelpPageHtml(HelpPage page) {
    switch (page) {
        case HelpPage::Log: return QString::fromUtf8(LogPage);
        case HelpPage::Reports: return QString::fromUtf8(ReportsPage);
        case HelpPage::Cards: return QString::fromUtf8(CardsPage);
    }
    return {};
}

QString HelpPageLink(HelpPage page) {
    switch (page) {
        case HelpPage::Log: return QStringLiteral("log");
        case HelpPage::Reports: return QStringLiteral("reports");
        case HelpPage::Cards: return QStringLiteral("cards");
    }
    return {};
}

THelpPageWindow::THelpPageWindow(HelpPage page, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpPage_") + HelpPageLink(page));
    setWindowTitle(QStringLiteral("Help: ") + HelpPageTitle(page));
    Text = new QTextBrowser;
    Text->setObjectName(QStringLiteral("HelpPageText"));
    Text->setHtml(HelpPageHtml(page));
    Text->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text);
    resize(560, 520);
}
