#include "platform/window/qt/application.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QString>

#include <utility>

namespace drumo {

namespace {

TApplication* liveApplication = nullptr;

}  // namespace

TApplication* LiveApplication()
{
    return liveApplication;
}

TApplication::TApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv))
{
    liveApplication = this;
}

TApplication::~TApplication()
{
    // The forms go before Qt does.
    mainForm_ = nullptr;
    forms_.clear();
    liveApplication = nullptr;
}

void TApplication::Initialize()
{
    const QString icon = QStringLiteral(":/MAINICON");
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr)
        mainForm_ = forms_.back().get();
}

int TApplication::Run()
{
    if (failed_ || mainForm_ == nullptr)
        return 1;
    mainForm_->show();
    // Qt leaves the loop, with 0, when its last window (the main form) closes.
    return QApplication::exec();
}

}  // namespace drumo
