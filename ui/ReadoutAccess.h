// What a screen reader reads of a readout: its meaning and its value in the
// accessible name ("Solar right ascension: 18h 14.0m"), renewed with every
// value, and the meaning alone (with any warning) in the description. The
// label's meaning is kept in a property of its own.
#pragma once

class QLabel;
class QString;

inline constexpr const char* ReadoutMeaning = "readoutMeaning";

// The label's meaning, kept, and its name made from it and the text shown.
void SetReadoutMeaning(QLabel* label, const QString& meaning);
// After the label's text changed: the name again from the meaning and the text.
void NameReadout(QLabel* label);
