// Recording a spot for a year with no table: the window offers, once, to
// write the year's data file at almanac precision, and the log's figures
// then come from it.
#include <QAbstractButton>
#include <QMessageBox>
#include <filesystem>

#include "almanac/AlmanacSun.h"
#include "ephemeris/DataFile.h"
#include "log/LogFile.h"
#include "ui/FormFixture.h"
#include "ui/ModalAnswer.h"

using namespace orveltest;

namespace {

class AlmanacOfferTest : public FormTest {
protected:
    int offers = 0;
    QMessageBox::StandardButton reply = QMessageBox::Yes;
    ModalAnswerer answerer{[this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "AlmanacOffer");
        ++offers;
        box->button(reply)->click();
    }};

    orvel::TableSource RecordAt(const QDate& date) {
        StartAt(date, QTime(10, 0, 0));
        Retype(Control<QLineEdit>(*form, "XCoordBox"), "20");
        Retype(Control<QLineEdit>(*form, "YCoordBox"), "30");
        Retype(Control<QLineEdit>(*form, "SizeBox"), "5");
        QApplication::setActiveWindow(form.get());  // back from the offer
        QTest::keyClick(Control<QLineEdit>(*form, "SizeBox"), Qt::Key_R, Qt::ControlModifier);
        auto log = orvel::LogFile::Open(orvel::DefaultLogFileName, {orvel::LogAccess::ReadOnly});
        EXPECT_TRUE(log);
        auto found = log->FindObservationAt({date.year(), date.month(), date.day(), 10, 0, 0});
        EXPECT_TRUE(found && *found);
        return found && *found ? (*found)->Figures.Sun.Source : orvel::TableSource::Computed;
    }
};

TEST_F(AlmanacOfferTest, AcceptedOnceTheYearsFiguresComeFromTheAlmanacFile) {
    EXPECT_EQ(RecordAt(QDate(2027, 3, 5)), orvel::TableSource::DataFile);
    EXPECT_EQ(offers, 1);
    // The file is the almanac's, as orvel-cli datafile writes it.
    orvel::YearTableArray table{};
    const int days = orvel::AlmanacYear(2027, table);
    EXPECT_EQ(dir.Read("orveldata2027.txt"), orvel::DataFileText(2027, table, days));
    // The main window reads it too: its readouts are those of a table.
    EXPECT_TRUE(form->Session().Sun().Tabulated());
    EXPECT_EQ(RecordAt(QDate(2027, 3, 6)), orvel::TableSource::DataFile);
    EXPECT_EQ(offers, 1);
}

TEST_F(AlmanacOfferTest, DeclinedTheFormulasServeAndItIsNotAskedAgain) {
    reply = QMessageBox::No;
    EXPECT_EQ(RecordAt(QDate(2028, 7, 1)), orvel::TableSource::Computed);
    EXPECT_EQ(RecordAt(QDate(2028, 7, 2)), orvel::TableSource::Computed);
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(std::filesystem::exists("orveldata2028.txt"));
}

TEST_F(AlmanacOfferTest, NotOfferedWhereTheYearHasATable) {
    EXPECT_EQ(RecordAt(QDate(2003, 10, 28)), orvel::TableSource::BuiltIn);
    // A data file of the year already there, even a short one, is the user's.
    orvel::YearTableArray table{};
    orvel::AlmanacYear(2029, table);
    dir.Write("orveldata2029.txt", orvel::DataFileText(2029, table, 40));
    const std::string written = dir.Read("orveldata2029.txt");
    EXPECT_EQ(RecordAt(QDate(2029, 1, 10)), orvel::TableSource::DataFile);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(dir.Read("orveldata2029.txt"), written);
}

}  // namespace
