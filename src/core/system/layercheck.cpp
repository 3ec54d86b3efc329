// Qt defines QT_WIDGETS_LIB for every target that links Qt Widgets; the core must not.
#if defined(QT_WIDGETS_LIB) || defined(QT_PRINTSUPPORT_LIB)
#error "kelpcore must not depend on Qt Widgets or Qt PrintSupport"
#endif
