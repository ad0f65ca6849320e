\Progr)subject tom nr.4:grasubject tom nr.4: min_reac tom nr.4:grasubjen_damt tom nr.4:grasubject tom nr.4: min_Bage.lp
Mi+FC8+FC9
ST
FC5=1
TR1+FC1+FC7+
TC8j+FC`8=77777777777777777777777777777777777777777777777777777777777777777777777777777777771
Binary
TR1
C9
End
