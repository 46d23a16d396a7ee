#include "app/Unit1.h"

#include "output/press.h"

#include <functional>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* Owner) : TForm(Owner)
{
    setupUi(this);
    Button1->OnClick = std::bind_front(&TForm1::Button1Click, this);
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    drumo::CreateDatabase();
}
