// A real main window in its own temporary working directory, driven the
// way a user drives it.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTest>
#include <memory>

#include "ephemeris/DataFile.h"
#include "support/TempDir.h"
#include "ui/Pickers.h"
#include "ui/MainWindow.h"

namespace orveltest {

inline std::string Text(const QLabel* label) { return label->text().toStdString(); }

// A control of the window by its objectName, as a user's tools find it;
// the name must be the control's alone.
template <typename T>
T* Control(const QObject& window, const char* name) {
    const QList<T*> found = window.findChildren<T*>(QString::fromLatin1(name));
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " controls named " << name;
        return found.isEmpty() ? nullptr : found.front();
    }
    return found.front();
}
inline std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

class FormTest : public ::testing::Test {
protected:
    TempWorkDir dir;
    std::unique_ptr<TOrvelForm> form;

    void SetUp() override { Open(); }
    void TearDown() override { Close(); }

    void Open() {
        form = std::make_unique<TOrvelForm>();
        form->show();
        QApplication::setActiveWindow(form.get());  // keys reach the focused field
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Closes the window as the user does, which writes the settings.
    void Close() {
        if (!form) return;
        form->close();
        form.reset();
    }

    // Keys typed into a box, one by one.
    void Type(QLineEdit* box, const QString& keys) {
        box->setFocus();
        QTest::keyClicks(box, keys);
    }
    // The box's text selected and deleted with one Backspace, then the keys typed.
    void Retype(QLineEdit* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
    }
    // The box's text replaced by a pasted text, in one change.
    void Paste(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    void Choose(QAction* item) {
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        item->trigger();
    }

    // The index of a picker section of the given kind; for the day, the
    // day of the month.
    int SectionIndex(QDateTimeEdit* picker, QDateTimeEdit::Section section) {
        for (int i = 0; i < picker->sectionCount(); ++i)
            if (picker->sectionAt(i) == section) return i;
        ADD_FAILURE() << "no such section";
        return 0;
    }
    // A picker field selected, as a click on it does, for typing over.
    void Select(QDateTimeEdit* picker, QDateTimeEdit::Section section) {
        picker->setFocus();
        const int index = SectionIndex(picker, section);
        picker->setCurrentSectionIndex(index);
        picker->setSelectedSection(picker->sectionAt(index));
    }
    // A click in the middle of a picker field's text.
    void Click(QDateTimeEdit* picker, QDateTimeEdit::Section section) {
        auto* edit = picker->findChild<QLineEdit*>();
        const QString text = edit->text();
        const QString field = picker->sectionText(section);
        const int at = section == QDateTimeEdit::YearSection ? text.lastIndexOf(field) : text.indexOf(field);
        ASSERT_GE(at, 0);
        const QFontMetrics metrics(edit->font());
        const int x = 3 + metrics.horizontalAdvance(text.left(at)) +
                      metrics.horizontalAdvance(field) / 2;
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    }
    // One step of a picker field with the arrow keys.
    void Step(QDateTimeEdit* picker, QDateTimeEdit::Section section, int steps) {
        picker->setFocus();
        picker->setCurrentSectionIndex(SectionIndex(picker, section));
        for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(picker, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    // Puts the pickers at a date and time before a test steps them, as if
    // the program had started there.
    void StartAt(const QDate& date, const QTime& time = QTime(0, 0, 0)) {
        {
            const QSignalBlocker a(Control<TDatePicker>(*form, "DatePicker")), b(Control<TTimePicker>(*form, "TimePicker"));
            Control<TDatePicker>(*form, "DatePicker")->setDate(date);
            Control<TTimePicker>(*form, "TimePicker")->setTime(time);
        }
        form->Session().SetInstant({date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()});
    }
    QDate Date() const { return Control<TDatePicker>(*form, "DatePicker")->date(); }
    // The diagram as the window shows it.
    QImage Diagram() const { return Control<QLabel>(*form, "Image")->pixmap().toImage(); }
    QTime Time() const { return Control<TTimePicker>(*form, "TimePicker")->time(); }
};

}  // namespace orveltest
