#pragma once
// The texts that name the product and its maker, used by every window that shows them.

#include <QString>

namespace product {

inline const QString applicationTitle = QStringLiteral("Kovalt");
// The caption of the main menu and of the working windows.
inline const QString caption = QStringLiteral("Kovalt - Film Catalogue  \u00b7  Kovalt Project, free software");
inline const QString makerNotice = QStringLiteral("by the Kovalt Project");
inline const QString makerUrl = QStringLiteral("https://kovalt.example.org/");
inline const QString makerUrlText = QStringLiteral("kovalt.example.org");
inline const QString helpCaption = QStringLiteral("Kovalt - Mini Help");

} // namespace product
