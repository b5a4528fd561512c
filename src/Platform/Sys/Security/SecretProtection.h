#pragma once

#include <QString>

#include "Platform/Sys/Program/VdError.h"

// Protection of stored secrets (passwords of data sources) at computer scope: a secret is
// encrypted with a key of this computer, so that the settings files, which every user of the
// computer shares and may copy, never hold it in the clear.
//
// The key is 32 random bytes in a key file kept apart from the settings and data folders:
// $VENDREL_SECRET_KEY_FILE, by default $XDG_CONFIG_HOME/Orvane/secret.key. It is made on first
// use, readable by its owner only, in a folder of its owner only; in a folder with the
// set-group-ID bit (a folder shared by the group of the program's users) it is made readable by
// that group as well. A key file that others than its owner and group may read or write, or that
// another user owns, is refused.
//
// Protected text is "vdp1:" followed by base64 of nonce, AES-256-GCM cipher text and tag, so it
// never equals the clear text and a clear-text value can be told apart and protected.
namespace Sys {

class SecretProtectionError : public VdError {
public:
    using VdError::VdError;
};

// The protected form of the secret. Raises SecretProtectionError when no key can be had.
QString ProtectSecret(const QString &clearText);

// The clear text of a protected secret. Raises SecretProtectionError when the text is not in
// the protected form, was changed, or was protected with another key.
QString UnprotectSecret(const QString &protectedText);

// Whether the text is in the protected form.
bool IsProtectedSecret(const QString &text);

// Where the key of this computer is kept.
QString SecretKeyFilePath();

} // namespace Sys
