#include "app/Unit1.h"

#include "output/press.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    ReadForm("TForm1", {{"Button1", &Button1}},
             {{"Button1Click", [this](drumo::TObject* Sender) { Button1Click(Sender); }}});
}

void TForm1::Button1Click(drumo::TObject* /*Sender*/)
{
    drumo::CreateDatabase();
}
