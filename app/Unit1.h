// The main window: one button that writes the database.
#pragma once

#include "output/press.h"
#include "platform/window/window.h"

// Created from its stored description (Form1Description in Unit1.cpp),
// which gives Button1 and every setting of the window.
class TForm1 : public drumo::TForm {
public:
    TForm1();

    drumo::TButton* Button1 = nullptr;

    // Runs one press in the current folder, as the command line asks
    // (StartPressOptions). Errors are left to the window layer, which shows
    // them.
    void Button1Click(drumo::TObject* Sender);
};

// The main window, created at start-up.
extern TForm1* Form1;

// What the command line asks of every press (--tags, --tag-charset), read
// once at start-up, before the form exists. The program module holds it
// (Project1.cpp; a test program that makes the form holds its own).
extern drumo::PressOptions StartPressOptions;
