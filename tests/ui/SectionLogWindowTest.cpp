// Log > Section Log: the section's shared log that the observer profile
// names, opened read only in a log window of its own, with every
// observer's cards; the profile keeps no password.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QMessageBox>
#include <QTableView>

#include "log/ObserverProfile.h"
#include "ui/FormFixture.h"
#include "ui/LogWindow.h"
#include "ui/ModalAnswer.h"
#include "ui/ProfileDialog.h"

using namespace orveltest;

namespace {

class SectionLogWindowTest : public FormTest {
protected:
    // Two observers' cards of the same instant, each sent from their own
    // log to the section's, as they would send them.
    void MakeSection() {
        for (const char* code : {"AAA", "BBB"}) {
            const std::string own = std::string(code) + ".sqlite";
            const CliResult added = RunCli("log add --date 2003-10-29 --time 10:00 --group 1 --x 5 --y 5 --observer " +
                                           std::string(code) + " --log " + own);
            ASSERT_EQ(added.status, 0) << added.err;
            const CliResult sent =
                RunCli("section submit " + own + " --observer " + code + " --section section.sqlite");
            ASSERT_EQ(sent.status, 0) << sent.err;
        }
    }
    // The profile's dialog answered with `section` typed in its box.
    QString SetSection(const QString& section) {
        QString problem;
        ModalAnswerer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<TProfileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->SectionBox->setFocus();
            dialog->SectionBox->selectAll();
            QTest::keyClicks(dialog->SectionBox, section);
            QTest::keyClick(dialog->SectionBox, Qt::Key_Return);
            problem = dialog->ProblemLabel->text();
            if (dialog->isVisible()) dialog->reject();
        });
        Control<QAction>(*form, "ObserverProfile")->trigger();
        return problem;
    }
};

TEST_F(SectionLogWindowTest, OpensTheProfilesSectionLogReadOnly) {
    ASSERT_NO_FATAL_FAILURE(MakeSection());
    // None set yet: the menu says where to set it.
    bool told = false;
    {
        ModalAnswerer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            told = box->objectName() == "NoSectionLog";
            box->accept();
        });
        Choose(Control<QAction>(*form, "SectionLog"));
    }
    EXPECT_TRUE(told);

    EXPECT_EQ(SetSection("section.sqlite"), "");
    EXPECT_EQ(orvel::ReadObserverProfile(orvel::ObserverProfilePath()).Profile.Section, "section.sqlite");
    const std::string before = dir.Read("section.sqlite");
    Choose(Control<QAction>(*form, "SectionLog"));
    auto* window = form->findChild<TLogWindow*>("SectionLogWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowTitle().contains("section.sqlite (read only)")) << window->windowTitle().toStdString();
    auto* list = window->findChild<QTableView*>("ObservationList");
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel* rows = list->model();
    ASSERT_EQ(rows->rowCount(), 2);
    QStringList observers;
    for (int r = 0; r < rows->rowCount(); ++r)
        for (int c = 0; c < rows->columnCount(); ++c) {
            const QString cell = rows->index(r, c).data().toString();
            if (cell == "AAA" || cell == "BBB") observers << cell;
        }
    observers.sort();
    EXPECT_EQ(observers, QStringList({"AAA", "BBB"}));
    // The observer's own log is another: the section's window changed nothing.
    EXPECT_EQ(dir.Read("section.sqlite"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / orvel::DefaultLogFileName));
}

TEST_F(SectionLogWindowTest, TheProfileKeepsNoPassword) {
    const QString problem = SetSection("postgresql://aaa:Secret-pw@/section?host=/nowhere");
    EXPECT_TRUE(problem.contains("~/.pgpass")) << problem.toStdString();
    EXPECT_EQ(orvel::ReadObserverProfile(orvel::ObserverProfilePath()).Profile.Section, "");
    const std::string kept = "postgresql://aaa@/section?host=/nowhere";
    EXPECT_EQ(SetSection(QString::fromStdString(kept)), "");
    EXPECT_EQ(orvel::ReadObserverProfile(orvel::ObserverProfilePath()).Profile.Section, kept);
    EXPECT_EQ(orvel::ParseObserverProfile("section = postgresql://aaa:pw@/section\n").What,
              orvel::ProfileRead::Status::Refused);
}

}  // namespace
