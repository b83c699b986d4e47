#pragma once
// A program started with the preloaded rename that holds it at the rename
// (tests/document/holdrename.cpp): it writes "r" to standard output there
// and waits to be killed.

#include <QProcessEnvironment>
#include <QString>

namespace holdrename {

// Adds the preloaded rename to `env`. The preloaded library comes before the
// sanitizers' runtime in the list of libraries, which the runtime would
// otherwise refuse; nothing it checks depends on that order.
inline void preload(QProcessEnvironment &env, const QString &library)
{
    env.insert(QStringLiteral("LD_PRELOAD"), library);
    env.insert(QStringLiteral("VARNOK_HOLD_AT_RENAME"), QStringLiteral("1"));
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan.isEmpty() ? QStringLiteral("verify_asan_link_order=0") : asan + QStringLiteral(":verify_asan_link_order=0"));
}

} // namespace holdrename
