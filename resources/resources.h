#pragma once
// The program's artwork (glyphs, icon, title picture) lives in a resource
// file compiled into a static library; a static library's resources have to
// be registered by hand before the first use.

namespace resources {

void init();

} // namespace resources
