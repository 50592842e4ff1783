// The program's main window. It owns the collection data and draws from it.
#pragma once

#include "collection/main_data.h"

#include <QMainWindow>

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);

    MainData &data() { return m_data; }

private:
    MainData m_data;
};
