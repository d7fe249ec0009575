/*
 * Constructs the main window with its title, its control pointers still null.
 */
#include "ui/OrvelU.h"

TOrvelForm::TOrvelForm(QWidget* parent) : QMainWindow(parent) { setWindowTitle("Orvel"); }
