# Fails when a message of the toolkit has no translation, or a translation
# no message: runs lupdate over the sources into a copy of each catalogue
# and looks for entries it marks unfinished (new or changed messages) or
# vanished (messages that are gone).
#
#   cmake -DLUPDATE=<lupdate> -DSOURCE_LIST=<file naming the sources>
#         -DTS_FILES=<catalogue>[,...] -DSCRATCH=<folder> -P checkcomplete.cmake
string(REPLACE "," ";" catalogues "${TS_FILES}")
file(MAKE_DIRECTORY ${SCRATCH})
set(failed "")
foreach(catalogue ${catalogues})
    get_filename_component(name ${catalogue} NAME)
    set(copy ${SCRATCH}/${name})
    file(COPY_FILE ${catalogue} ${copy})
    execute_process(COMMAND ${LUPDATE} -locations none @${SOURCE_LIST} -ts ${copy}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "lupdate failed on ${name}:\n${output}")
    endif()
    file(READ ${copy} text)
    # No ";" to split CMake's lists: the entities end in "," from here on.
    string(REPLACE ";" "," text "${text}")
    # Each message: <source>...</source> ... <translation type="...">.
    string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<[^t][^<]*</[^>]*>[^<]*)*<translation type=\"(unfinished|vanished|obsolete)\""
           missing "${text}")
    foreach(entry ${missing})
        string(REGEX REPLACE "^<source>([^<]*)</source>.*type=\"([a-z]+)\"$" "  \\2: \\1" line "${entry}")
        foreach(entity "&quot,|\"" "&apos,|'" "&lt,|<" "&gt,|>" "&amp,|&")
            string(REPLACE "|" ";" pair "${entity}")
            list(GET pair 0 escaped)
            list(GET pair 1 plain)
            string(REPLACE "${escaped}" "${plain}" line "${line}")
        endforeach()
        string(APPEND failed "${name}${line}\n")
    endforeach()
endforeach()
if(failed)
    message(FATAL_ERROR "Messages without a translation, or translations without a message "
                        "(cmake --build build --target update_translations, then translate the "
                        "unfinished entries):\n${failed}")
endif()
