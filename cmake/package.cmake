# The Debian package lumadex_<version>_<arch>.deb, made by `cpack -G DEB` in a build folder
# (scripts/package builds one with the distribution's hardening flags and checks it).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumadex)
set(CPACK_PACKAGE_VENDOR "Quillon Software")
set(CPACK_PACKAGE_CONTACT "Quillon Software <support@quillon.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PCX to JPEG converter with a console mode and a small window")
# One line of the description for each line of the package's control file (at most 79 characters).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Quillon PCX to JPG turns PCX pictures into JPEG files. It reads every kind of"
  "PCX file, from 1-bit, CGA and EGA pictures to 24- and 32-bit files, and"
  "refuses broken files quickly and safely. On the way a picture can be rotated,"
  "resized, flipped, colour-corrected, made greyscale or black and white, framed"
  "and watermarked, and the output is named by a filename mask."
  ""
  "Started with -i FILE it is a console tool; started from the desktop menu, or"
  "with Open With on a PCX file in a file manager, it opens a small window.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.quillon.example/lumadex/")
# Library dependencies are read from the binaries; the watermark's default fonts are added, and
# FreeImage, which the program opens on first use rather than linking it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libfreeimage3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
