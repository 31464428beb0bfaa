// The toolkit's members this part reaches past its public interface
// (m_gdkDecor, m_gdkFunc, m_decorSize, m_deferShow, GTKUpdateDecorSize, the
// fit it does again after a first show (GTKUpdateClientSizeIfNecessary), the
// realise step of a window, a menu's m_menu) were read from the GTK 3 port
// of its 3.2 series. Another series may rename them, drop them or give them
// another meaning, which would show on the screen only: the build stops here
// instead, until they are read again for it.
#pragma once

#include <wx/defs.h>
#include <wx/version.h>

#ifndef __WXGTK3__
#error "UILayer/platform/gtk reaches into the toolkit's GTK 3 port: build the toolkit for GTK 3"
#endif
#if !wxCHECK_VERSION(3, 2, 0) || wxCHECK_VERSION(3, 3, 0)
#error "UILayer/platform/gtk uses members of the toolkit's 3.2 series: check them for this version"
#endif
