// The Help menu: each window is made when asked for and destroyed on close.
#include "ui/OrvelAboutU.h"
#include "ui/OrvelHelpU.h"
#include "ui/OrvelU.h"

void TOrvelForm::Help2Click() { ShowHelpWindow(this); }

void TOrvelForm::AboutClick() { ShowAboutWindow(this); }
