#pragma once
// The full-screen preview: the current film's cover with its plot scrolling beneath.

#include "platform/widgets/TForm.h"

class TPREVIEW : public TForm {
    Q_OBJECT
public:
    explicit TPREVIEW(QWidget* parent = nullptr);
};

extern TPREVIEW* PREVIEW;
