# The Debian package, made from the install rules by `cpack -G DEB` in the build folder. Its
# dependencies on shared libraries are computed by dpkg-shlibdeps from the installed program;
# what the program opens at run time without linking it is named here.
set(CPACK_PACKAGE_NAME kinrow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "noughts and crosses up to 9x9, against the computer or a friend")
set(CPACK_PACKAGE_CONTACT "${KINROW_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts are set in DejaVu Sans; SDL_image and SDL_ttf are loaded while art and texts are
# decoded; the link opener serves the rating prompt's store page.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dejavu-core, libsdl2-image-2.0-0 (>= 2.6), libsdl2-ttf-2.0-0 (>= 2.20)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The lines after the summary, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kinrow is k in a row for the desktop: noughts and crosses on boards from
3x3 to 9x9, won by a line of 3, 4 or 5. Play O against the computer at
three grades, or two people share one device. Twelve built-in levels open
one after the other as you win; custom games pick the board size, the line
length and the difficulty. Progress is kept across runs.")

include(CPack)
