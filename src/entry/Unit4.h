#pragma once
// The insert confirmation: asks, then writes the new film into the catalogue.

#include "platform/widgets/TForm.h"

class TINSERISCO : public TForm {
    Q_OBJECT
public:
    explicit TINSERISCO(QWidget* parent = nullptr);
};

extern TINSERISCO* INSERISCO;
