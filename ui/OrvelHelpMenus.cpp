#include "ui/OrvelU.h"
void TOrvelForm::Help2Click() {}
void TOrvelForm::AboutClick() {}
