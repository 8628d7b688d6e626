#pragma once

// Window comparing design reports for one scenario.
#include <QDialog>

class DesignReporterWindow : public QDialog {
    Q_OBJECT
public:
    explicit DesignReporterWindow(QWidget* parent = nullptr);
};
