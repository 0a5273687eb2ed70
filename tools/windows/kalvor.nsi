; The Windows installer of the program: per user or for all users, a Start-menu entry,
; the project-file type and an uninstaller. The update flow downloads and opens exactly
; this file, so it needs no arguments; /S /CurrentUser or /S /AllUsers installs silently.
;
; makensis -DVERSION=x.y.z -DLISTS=<folder> -DOUTFILE=<installer> -DICON=<kalvor.ico>
;          -DSIZE_KB=<size of the folder> [-DSIGN=<command>] kalvor.nsi
; LISTS holds files.nsh and unfiles.nsh, written by build-program.sh from the program's
; folder, so that the uninstaller removes what was installed and nothing else. SIGN, when
; given, is run on the uninstaller and on the installer with the file's path as its argument.

Unicode true
SetCompressor /SOLID lzma

!define NAME "Kalvor"
!define PUBLISHER "Dornvik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvor"
!define SETTINGS_KEY "Software\dornvik\kalvor-install"
!define PROGID "Kalvor.Project"

!ifdef SIGN
    !uninstfinalize '"${SIGN}" "%1"' = 0
    !finalize '"${SIGN}" "%1"' = 0
!endif

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"

; The version found installed in the chosen mode, "" when there is none.
Var installed

; An upgrade keeps the installed version's mode: its page is left out.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipModeOnUpgrade
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The installer may run with administrator rights: the program is started by the shell,
; with the rights of the user's desktop.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartProgram
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка ${NAME} ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© 2026 ${PUBLISHER}"

; Waits until kalvor.exe in $INSTDIR has ended: a running program's file cannot be opened
; for writing. An update opens the installer and then quits the program, which takes a
; moment; after ten seconds the user is asked. Leaves "1" on the stack when the program has
; ended, "0" when the user gave up (or, when silent, at once after the wait).
!macro PROGRAM_ENDED un
Function ${un}ProgramEnded
    Push $0
    Push $1
    StrCpy $1 0
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\kalvor.exe"
            StrCpy $1 ended
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\kalvor.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            StrCpy $1 ended
            ${Break}
        ${EndIf}
        ${If} $1 < 20
            IntOp $1 $1 + 1
            Sleep 500
            ${Continue}
        ${EndIf}
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "Программа ${NAME} запущена из папки $INSTDIR.$\r$\n$\r$\nЗакройте её, чтобы продолжить." \
                /SD IDCANCEL IDRETRY`
            StrCpy $1 running
            ${Break}
        ${EndIf}
    ${Loop}
    ${If} $1 == ended
        StrCpy $1 1
    ${Else}
        StrCpy $1 0
    ${EndIf}
    Exch $1
    Exch
    Pop $0
FunctionEnd
!macroend
!insertmacro PROGRAM_ENDED ""
!insertmacro PROGRAM_ENDED "un."

Function .onInit
    !insertmacro MULTIUSER_INIT
    ReadRegStr $installed SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
    Call ProgramEnded
    Pop $0
    ${If} $0 != 1
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Function SkipModeOnUpgrade
    ${If} $installed != ""
        Abort
    ${EndIf}
FunctionEnd

Function StartProgram
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\kalvor.exe"'
FunctionEnd

; The installed version's uninstaller, run silently in its folder and awaited, so that no file
; of the older version stays behind; the user's projects and settings are not its files.
Function RemoveInstalled
    ; again: the mode may have been chosen on its page since
    ReadRegStr $installed SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
    ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $1 SHCTX "${UNINSTALL_KEY}" "QuietUninstallString"
    ${If} $0 == ""
    ${OrIfNot} ${FileExists} "$0\uninstall.exe"
        Return
    ${EndIf}
    DetailPrint "Удаление версии $installed из $0"
    ${If} $1 == ""
        StrCpy $1 '"$0\uninstall.exe" /$MultiUser.InstallMode /S'
    ${EndIf}
    ; _?= keeps the uninstaller in place, so that ExecWait waits for it.
    ClearErrors
    ExecWait '$1 _?=$0' $2
    ${If} ${Errors}
    ${OrIf} $2 != 0
        Abort "Не удалось удалить установленную версию $installed из $0."
    ${EndIf}
    Delete "$0\uninstall.exe"
    RMDir "$0"
FunctionEnd

Section "-program"
    ; The folder may have been changed on its page, and the program started meanwhile.
    Call ProgramEnded
    Pop $0
    ${If} $0 != 1
        Abort "Программа ${NAME} запущена: установка прервана."
    ${EndIf}
    Call RemoveInstalled

    !include "${LISTS}/files.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\kalvor.exe"

    ; The project files open in the program, with the document icon of kalvor.exe.
    WriteRegStr SHCTX "Software\Classes\.epr" "" "${PROGID}"
    WriteRegStr SHCTX "Software\Classes\.epr\OpenWithProgids" "${PROGID}" ""
    WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Проект Kalvor"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\kalvor.exe,1"
    WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\kalvor.exe" "%1"'

    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalvor.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    Call un.ProgramEnded
    Pop $0
    ${If} $0 != 1
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd

Section "Uninstall"
    !include "${LISTS}/unfiles.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NAME}.lnk"

    ; Only what is this program's is taken away: another program may have taken the file
    ; type over, or be listed beside it.
    ReadRegStr $0 SHCTX "Software\Classes\.epr" ""
    ${If} $0 == "${PROGID}"
        DeleteRegValue SHCTX "Software\Classes\.epr" ""
    ${EndIf}
    DeleteRegValue SHCTX "Software\Classes\.epr\OpenWithProgids" "${PROGID}"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.epr\OpenWithProgids"
    DeleteRegKey /ifempty SHCTX "Software\Classes\.epr"
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    DeleteRegKey SHCTX "${SETTINGS_KEY}"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
