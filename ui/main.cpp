#include <QApplication>

#include "ui/OrvelU.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TOrvelForm form;
    form.show();
    return app.exec();
}
