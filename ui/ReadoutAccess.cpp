#include "ui/ReadoutAccess.h"

#include <QLabel>
#include <QString>

void SetReadoutMeaning(QLabel* label, const QString& meaning) {
    label->setProperty(ReadoutMeaning, meaning);
    label->setAccessibleDescription(meaning);
    NameReadout(label);
}

void NameReadout(QLabel* label) {
    const QString meaning = label->property(ReadoutMeaning).toString();
    if (meaning.isEmpty()) return;
    // The spaces that align a value in its box are no part of it.
    const QString value = label->text().simplified();
    label->setAccessibleName(value.isEmpty() ? meaning : meaning + QStringLiteral(": ") + value);
}
