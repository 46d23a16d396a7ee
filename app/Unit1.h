// The main window: one button that writes the database.
#pragma once

#include "platform/window/window.h"
#include "ui_Unit1.h"

#include <QObject>
#include <QWidget>

// Loaded from Unit1.ui, which gives Button1 and every setting of the window.
class TForm1 : public drumo::TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* Owner = nullptr);

public slots:
    // Runs one press in the current folder. Errors are left to the window
    // layer, which shows them.
    void Button1Click(QObject* Sender);
};

// The main window, created at start-up.
extern TForm1* Form1;
